#pragma once

#include "sizing/number.h"

// Every figure the sizing multiplies or compares with, as the extended value of its decimal. Each
// carries the L suffix: an unsuffixed literal is a double, off from its decimal in the 17th digit,
// and that error reaches the long result lines.
namespace sizing::constant {

inline constexpr Number kMixedWaterTemperature = 95.0L;  // °C, what the heating system receives
inline constexpr Number kFlowFactor = 1000.0L;           // Gcal/h per kelvin of cooling to t/h
inline constexpr Number kThroatCoefficient = 8.5L;
inline constexpr Number kNozzleCoefficient = 9.6L;

// The handbook's condition for an elevator to drive the heating system: the head at its inlet must
// be at least 1,4·h·(1 + u)², h the system's resistance and u the mixing coefficient.
inline constexpr Number kRequiredHeadFactor = 1.4L;
// The handbooks' smallest nozzle; a narrower one clogs.
inline constexpr Number kSmallestNozzle = 3.0L;  // mm
// The working medium's limit in the device's own description: water up to 150 °C.
inline constexpr Number kHighestSupplyTemperature = 150.0L;  // °C

}  // namespace sizing::constant
