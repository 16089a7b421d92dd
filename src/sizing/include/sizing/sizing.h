#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sizing/catalogue.h"
#include "sizing/constants.h"
#include "sizing/inputs.h"
#include "sizing/number.h"
#include "sizing/units.h"

namespace sizing {

inline constexpr std::size_t kUnitListCount = 4;

// What the sizing and the check calculation read besides the texts: the four units (Unit::None,
// or a unit of another quantity, is refused as a unit not chosen) and the user's separators.
struct CommonInputs {
  std::array<Unit, kUnitListCount> units{};  // in the order of UnitList
  Separators separators;

  Unit UnitOf(UnitList list) const { return units[static_cast<std::size_t>(list)]; }
};

// Everything a calculation reads: the texts of the table's inputs as typed and the common inputs.
// Both calculations take the same inputs; each reads the rows of kInputs it reads and ignores the
// others' texts.
struct CalculationInputs : CommonInputs {
  std::array<std::string, kInputCount> texts;  // in the order of InputName

  const std::string& Text(InputName input) const { return texts[static_cast<std::size_t>(input)]; }
};
using SizingInputs = CalculationInputs;
using CheckInputs = CalculationInputs;

// The same with each text already read as its row reads it (ReadInput): the figure, or nothing for
// a text that is no figure; whether the text was given at all; the size as SizeNamed finds it. A
// table's reader gives these, since it reads each cell once and keeps the figures for its own
// writers.
struct FigureInputs : CommonInputs {
  std::array<std::optional<Number>, kInputCount> figures;  // in the order of InputName
  std::array<bool, kInputCount> given{};
  const TElevator* size = nullptr;
  // The head across the nozzle where an orifice before the elevator burns the rest of the
  // inlet's, which the check calculation then works on; the inlet's whole head when empty.
  std::optional<Number> nozzleHead;

  const std::optional<Number>& Figure(InputName input) const {
    return figures[static_cast<std::size_t>(input)];
  }
  bool Given(InputName input) const { return given[static_cast<std::size_t>(input)]; }
};

// The one reading of a calculation's texts, each by its row of kInputs.
FigureInputs ReadInputs(const CalculationInputs& inputs);

// The figures a run reached, each empty when the run stopped before it. The raw inputs are kept
// as typed; HeatLoad and the pressures are the converted values once the run converted them.
struct SizingFigures {
  std::optional<Number> PressureDrop;
  std::optional<Number> HeatLoad;
  std::optional<Number> TemprHigh;
  std::optional<Number> TemprLow;
  std::optional<Number> OutPressure;
  std::optional<Number> InPressure;
  std::optional<Number> AvailableHead;
  std::optional<Number> WaterFlow;
  std::optional<Number> MixingCoefficient;
  std::optional<Number> ThroatDiameter;
  std::optional<Number> NozzleDiameter;
};

// The throttling orifice on the supply before the elevator that burns the head above what its
// nozzle may work on: one, or up to three in series where one would be too narrow.
struct Orifice {
  int count = 1;
  Number bore;           // mm, the decimal boreText reads as
  std::string boreText;  // one decimal and the user's separator, cut down, never below 3 mm
  Number headEach;       // m, what each of them burns
  // m, what even three of the smallest leave unburnt, when they do.
  std::optional<Number> unburntHead;
  std::vector<std::string> lines;  // the orifice, then the head left unburnt if any
};

// The first check a size of the elevator to install fails.
enum class InstallFault { HeadShort, MixesLess, MixesMore, DoesNotMix };

// A size of the elevator to install: a catalogue size with the nozzle to bore for the head it
// works on, and what that elevator then does at the sizing's schedule and resistance, as the
// check calculation of it finds.
struct InstalledElevator {
  std::string_view size;   // the catalogue's name
  Number throatDiameter;   // mm, the catalogue's
  Number nozzleDiameter;   // mm, the decimal nozzleText reads as
  std::string nozzleText;  // one decimal and the user's separator, "18,5"
  Number nozzleHead;       // m, the inlet's head less what an orifice burns
  Number waterFlow;        // t/h
  Number mixingCoefficient;
  // Empty when the mixing comes out below 0: the elevator does not mix, and its mixed water and
  // heat output are no figures of it.
  std::optional<Number> mixedTemperature;  // °C
  std::optional<Number> heatOutput;        // Gcal/h
  Number requiredHead;                     // m, at its own mixing
  // Its failed checks' texts in their order, and the first of them.
  std::vector<std::string> warnings;
  std::optional<InstallFault> firstFault;
  // One line per figure: the size, the throat, the nozzle to bore, the orifice, then the check
  // calculation's lines from the flow on and the head it needs.
  std::vector<std::string> lines;

  bool Passes() const { return warnings.empty(); }
};

// How a run ended before its verdict, if it did.
enum class Stop {
  None,     // the run reached its verdict
  Refusal,  // an input was refused with one of the fixed messages
  Fault,    // the checked arithmetic met a division by zero, an invalid operation or an overflow
};

// The input a refusal is about, so that a window can take the user to it: the list without a unit,
// or the input whose text was refused or fails a check; nothing when the run was not refused.
using RefusedInput = std::variant<std::monostate, InputName, UnitList>;

// What the sizing and the check calculation give alike, each with the inputs a refusal can be
// about and the figures it reaches.
template <typename Refused, typename Figures>
struct CalculationOutcome {
  // The result lines in order: all of them for a complete run, those before the stop otherwise.
  std::vector<std::string> lines;
  Stop stop = Stop::None;
  std::string stopMessage;  // the refusal or the fault's message; empty when the run completed
  Refused refused;
  Figures figures;
  // Only for a complete run: the head the elevator needs, and the texts of the failed checks in
  // their fixed order (none when the elevator can work).
  std::optional<Number> requiredHead;
  std::vector<std::string> warnings;

  // The run reached its verdict.
  bool Complete() const { return stop == Stop::None; }
};

struct SizingOutcome : CalculationOutcome<RefusedInput, SizingFigures> {
  // The number of catalogue sizes whose throat does not exceed the computed one, 0 to 7: the last
  // of them is the size chosen, and 0 means none fits. -1 when the run stopped early.
  std::int32_t fittingSizes = -1;
  // Only for a complete run with anything to mix: the sizes around the computed throat, the
  // verdict's first, the one of them to install, and the orifice before it if one is needed.
  std::vector<InstalledElevator> candidates;
  std::optional<std::size_t> toInstall;
  std::optional<Orifice> orifice;
  // Why the verdict's size is not the one to install, when it is not: "ЭН-02 по подбору: …".
  std::optional<std::string> verdictSizeLine;
  // What to install in one line, when the verdict's size alone does not say it: another size, or
  // an orifice.
  std::optional<std::string> installNote;

  const InstalledElevator* Installed() const {
    return toInstall ? &candidates[*toInstall] : nullptr;
  }
};

// The sizing itself: checks the inputs, computes the figures, chooses the size and checks the
// design. No state, no input or output; a refusal or an arithmetic fault is part of the outcome,
// never an exception. The texts are read as ReadFigure reads them; the same figures already read
// give the same outcome.
SizingOutcome SizeElevator(const CalculationInputs& inputs);
SizingOutcome SizeElevator(const FigureInputs& inputs);

// What the sizing needs from the window around it. The window implements it; tests use a plain
// fake.
class SizingHost {
 public:
  virtual ~SizingHost() = default;

  // The texts, the chosen units and the user's separators as the window holds them now: read
  // afresh for each run, so a change of the user's settings applies to the next Select.
  virtual SizingInputs Inputs() const = 0;

  virtual void ClearResult() = 0;
  virtual void AppendResultLine(std::string_view line) = 0;
  // Shows a refusal in a modal box and returns once the user has closed it.
  virtual void ShowError(std::string_view message) = 0;
};

// The figures of the last run: the description's own record, kept as it gives it. Each run
// overwrites the fields it reaches and leaves the rest as an earlier run left them; only SizeIndex
// is read from outside. Nothing new is added to it: a new input lives in kInputs and the outcome.
struct SizingState {
  Number PressureDrop = 0;
  Number HeatLoad = 0;  // as typed, then Gcal/h once converted
  Number TemprHigh = 0;
  Number TemprLow = 0;
  Number OutPressure = 0;  // as typed, then metres of water column once converted
  Number InPressure = 0;
  Number AvailableHead = 0;
  Number WaterFlow = 0;
  Number MixingCoefficient = 0;
  Number ThroatDiameter = 0;
  Number NozzleDiameter = 0;
  // -1 while a run has not reached its end (a refusal or an arithmetic fault stopped it), otherwise
  // the number of catalogue rows whose throat does not exceed the computed one (0 to 7).
  std::int32_t SizeIndex = 0;
};

// A division by zero, an invalid operation or an overflow in the sizing's arithmetic. RunSizing
// raises it after showing the lines computed before it, so it reaches the application's general
// error report.
class FloatingPointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  explicit FloatingPointError(std::string_view what) : std::runtime_error(std::string(what)) {}
};

// The nine lines of a complete run, in the order the report copies them.
inline constexpr int kResultLineCount = 9;

// Select on a window: reads the host, sizes, clears the result box and writes the lines, shows the
// refusal after the lines that precede it, keeps the figures reached in `state`, and raises an
// arithmetic fault after the lines computed before it. Returns the outcome of a run that raised
// nothing, for whoever shows more of it.
SizingOutcome RunSizing(SizingHost& host, SizingState& state);

}  // namespace sizing
