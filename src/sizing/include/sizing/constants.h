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
// out more than 3 % above or below the design temperature does not deliver the design.
inline constexpr Number kMixedTemperatureTolerance = 0.03_ext;

// The network-hydraulics practice lets the nozzle work on at most twice the head the elevator
// needs, against noise and vibration; a throttling orifice before the elevator burns the rest.
inline constexpr Number kNozzleHeadCap = 2.0_ext;
// The orifice's bore, mm: 10 times the fourth root of G² / ΔH, G in t/h and ΔH in m.
inline constexpr Number kOrificeCoefficient = 10.0_ext;
// A narrower orifice clogs; several in series each burn their share instead.
inline constexpr Number kSmallestOrifice = 3.0_ext;  // mm
inline constexpr int kMostOrificesInSeries = 3;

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
