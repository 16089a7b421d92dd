#pragma once

#include "sizing/number.h"

// Every figure the sizing multiplies or compares with, as the extended value of its decimal. Each
// is made by the number type from its decimal text: a double literal is off from its decimal in
// the 17th digit, and a native extended one is another format on targets without the x87.
namespace sizing::constant {

// °C, what the heating system receives unless the design gives its own mixed-water temperature.
inline constexpr Number kMixedWaterTemperature = 95.0_ext;
inline constexpr Number kFlowFactor = 1000.0_ext;  // Gcal/h per kelvin of cooling to t/h
inline constexpr Number kThroatCoefficient = 8.5_ext;
inline constexpr Number kNozzleCoefficient = 9.6_ext;

// The handbook's condition for an elevator to drive the heating system: the head at its inlet must
// be at least 1,4·h·(1 + u)², h the system's resistance and u the mixing coefficient.
inline constexpr Number kRequiredHeadFactor = 1.4_ext;
// The handbooks' smallest nozzle; a narrower one clogs.
inline constexpr Number kSmallestNozzle = 3.0_ext;  // mm
// The working medium's limit in the device's own description: water up to 150 °C.
inline constexpr Number kHighestSupplyTemperature = 150.0_ext;  // °C

// The operating rules' tolerance on a schedule's temperatures: an elevator whose mixed water comes
// out more than 3 % above the design temperature does not deliver the design.
inline constexpr Number kMixedTemperatureTolerance = 0.03_ext;

// The gauge pressures a substation's manometers read, in metres of water column: cast-iron
// radiators burst above 60 m in the return; the water must not boil in the elevator, with a reserve
// of 5 m (0,05 MPa) above its saturation pressure; and the return must keep the building's top
// floors full, 5 m above its height.
inline constexpr Number kRadiatorPressureLimit = 60.0_ext;  // m
inline constexpr Number kBoilingReserve = 5.0_ext;          // m
inline constexpr Number kHeightReserve = 5.0_ext;           // m
// The atmosphere's pressure, kPa, between a saturation pressure and a manometer's reading.
inline constexpr Number kAtmosphericPressure = 101.325_ext;

// The reserve the textbooks put on the mixing coefficient, u' = 1,15·u, is asked for as a factor
// from 1 (none) up to this.
inline constexpr Number kLargestMixingReserve = 1.3_ext;

}  // namespace sizing::constant
