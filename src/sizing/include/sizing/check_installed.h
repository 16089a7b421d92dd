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

// The inputs a check reads besides the units: five figures shared with the sizing, the size and
// the nozzle.
// HeatLoad is optional: the design load whose nozzle the check also gives.
enum class CheckField {
  InPressure,
  OutPressure,
  TemprHigh,
  TemprLow,
  PressureDrop,
  Size,
  Nozzle,
  HeatLoad
};

inline constexpr std::size_t kCheckFieldCount = 8;

// Everything a check reads: the texts as typed (the size as a catalogue name, ЭН-00 … ЭН-06; the
// heat load empty when none is given) and the common inputs, the units as in a sizing (the heat
// load's read only with a load).
struct CheckInputs : CommonInputs {
  std::array<std::string, kCheckFieldCount> texts;  // in the order of CheckField

  const std::string& Text(CheckField field) const { return texts[static_cast<std::size_t>(field)]; }
};

// The same with each text already read: the figures as ReadFigure reads them, or nothing for a text
// that is no figure, the size's place unread; the size as FindSize finds it, or nothing for a name
// of no catalogue size; whether a design load was given, as LoadGiven finds it in its text.
struct CheckFigureInputs : CommonInputs {
  std::array<std::optional<Number>, kCheckFieldCount> figures;  // in the order of CheckField
  const TElevator* size = nullptr;
  bool loadGiven = false;
  // The head across the nozzle where an orifice before the elevator burns the rest of the
  // inlet's; the inlet's whole head when empty.
  std::optional<Number> nozzleHead;

  const std::optional<Number>& Figure(CheckField field) const {
    return figures[static_cast<std::size_t>(field)];
  }
};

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

// The input a refusal is about: a text, the size or a unit list; nothing when none was refused.
using CheckRefusedInput = std::variant<std::monostate, CheckField, UnitList>;

// Five lines for a complete check that mixes (three when the mixing comes out below 0) and one
// more with a design load, and then the orifice's if the load leaves head to burn; the head is
// the one the elevator needs at the mixing it gives.
struct CheckOutcome : CalculationOutcome<CheckRefusedInput, CheckFigures> {
  // Only with a design load whose nozzle is given for less than the inlet's head.
  std::optional<Orifice> orifice;
};

inline constexpr int kCheckLineCount = 5;

// The check itself: reads and checks the inputs as the sizing does, computes the flow, the mixing,
// the mixed water's temperature and the heat output, and checks the installation. No state, no
// input or output; a refusal or an arithmetic fault is part of the outcome, never an exception.
// The same inputs already read give the same outcome.
CheckOutcome CheckInstalled(const CheckInputs& inputs);
CheckOutcome CheckInstalled(const CheckFigureInputs& inputs);

// The optional design load's text was typed: blanks alone are no load.
bool LoadGiven(std::string_view loadText);

// The network water through a nozzle of the given diameter (mm) at the given head (m), t/h:
// (dс / 9,6)² · √H, the sizing's nozzle formula solved for the flow.
Number NozzleFlow(Number nozzleDiameter, Number availableHead);

// The mixing coefficient a throat (mm) gives the flow (t/h) into a system of the given resistance
// (m): (dг / 8,5)² · √h / G − 1, the sizing's throat formula solved for the mixing.
Number ThroatMixing(Number throatDiameter, Number pressureDrop, Number waterFlow);

}  // namespace sizing
