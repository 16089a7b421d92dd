#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sizing/catalogue.h"
#include "sizing/number.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

// The check calculation: what an elevator already installed, of a known size with a known
// nozzle, gives at today's pressures. Its formulas are the exact inverse of the sizing's throat
// and nozzle formulas, so checking the geometry a sizing computed gives back its flow and mixing.
namespace sizing {

// A check reads the rows of kInputs it reads (Reading check): the five figures it shares with the
// sizing, the size as a catalogue name (ЭН-00 … ЭН-06), the nozzle, the optional design load and
// τ3; the units as in a sizing, the heat load's read only with a load.

// The figures a check reached, each empty when it stopped before it. The pressures are kept as
// typed and then converted to metres, like the sizing's.
struct CheckFigures {
  std::optional<Number> PressureDrop;  // m
  std::optional<Number> TemprHigh;     // °C
  std::optional<Number> TemprLow;      // °C
  std::optional<Number> OutPressure;
  std::optional<Number> InPressure;
  std::optional<Number> ThroatDiameter;  // mm, the catalogue's for the size
  std::optional<Number> NozzleDiameter;  // mm, as typed
  std::optional<Number> AvailableHead;   // m
  std::optional<Number> WaterFlow;       // t/h, through the nozzle
  std::optional<Number> MixingCoefficient;
  // Both empty when the mixing comes out below 0: the mixing formulas no longer hold.
  std::optional<Number> MixedTemperature;  // °C, after the elevator
  std::optional<Number> HeatOutput;        // Gcal/h, at the design return temperature
  // Only with a design load: the load in Gcal/h and the nozzle the sizing computes for it, mm.
  std::optional<Number> HeatLoad;
  std::optional<Number> NozzleForLoad;
};

// Five lines for a complete check that mixes (three when the mixing comes out below 0) and one
// more with a design load, and then the orifice's if the load leaves head to burn; the head is
// the one the elevator needs at the mixing it gives.
struct CheckOutcome : CalculationOutcome<RefusedInput, CheckFigures> {
  // Only with a design load whose nozzle is given for less than the inlet's head.
  std::optional<Orifice> orifice;
};

inline constexpr int kCheckLineCount = 5;

// The check itself: reads and checks the inputs as the sizing does, computes the flow, the mixing,
// the mixed water's temperature and the heat output, and checks the installation. No state, no
// input or output; a refusal or an arithmetic fault is part of the outcome, never an exception.
// The same inputs already read give the same outcome.
CheckOutcome CheckInstalled(const CalculationInputs& inputs);
CheckOutcome CheckInstalled(const FigureInputs& inputs);

// The network water through a nozzle of the given diameter (mm) at the given head (m), t/h:
// (dс / 9,6)² · √H, the sizing's nozzle formula solved for the flow.
Number NozzleFlow(Number nozzleDiameter, Number availableHead);

// The mixing coefficient a throat (mm) gives the flow (t/h) into a system of the given resistance
// (m): (dг / 8,5)² · √h / G − 1, the sizing's throat formula solved for the mixing.
Number ThroatMixing(Number throatDiameter, Number pressureDrop, Number waterFlow);

}  // namespace sizing
