// The sizing run through the window's interface, with random texts, separators and units.
//
// Input: decimal and thousands separator selectors (see ReadSeparator), four bytes for the
// units of the inlet, outlet, heat-load and resistance (byte minus '0' picks a unit of the input's
// own quantity as a list position would, '0' none, and most other bytes no unit or one of another
// quantity; see UnitOfByte), then the six texts in the order inlet,
// outlet, supply, return, heat load, resistance, each ended by '|'.
//
// Properties: a run ends in exactly one of three ways. Nine well-formed lines, no message and a
// SizeIndex of 0..7 that counts the catalogue rows not above the computed throat; or exactly one
// fixed message, the first refusal that the inputs call for, with an empty result box (three lines
// for the pressure refusal) and SizeIndex -1; or an arithmetic error with one of its three
// messages and SizeIndex -1. Lines never show an infinity or not-a-number, and a second run on the
// same inputs gives the same outcome. The pure sizing on the same inputs gives the same lines, stop
// and size, with design checks exactly when the run reached its verdict.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "sizing/catalogue.h"
#include "sizing/messages.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

namespace {

using sizing::InputName;
using sizing::Number;
using sizing::Unit;
using sizing::UnitList;

constexpr char kTextEnd = '|';
constexpr std::size_t kInputCount = 6;
constexpr std::size_t kListCount = 4;

class FakeWindow final : public sizing::SizingHost {
 public:
  std::array<std::string, kInputCount> texts;  // in the order of InputName
  std::array<Unit, kListCount> units{};        // in the order of UnitList
  sizing::Separators separators;

  std::vector<std::string> lines;
  std::vector<std::string> messages;

  sizing::SizingInputs Inputs() const override {
    sizing::SizingInputs inputs;
    std::copy(texts.begin(), texts.end(), inputs.texts.begin());
    inputs.units = units;
    inputs.separators = separators;
    return inputs;
  }
  void ClearResult() override { lines.clear(); }
  void AppendResultLine(std::string_view line) override { lines.emplace_back(line); }
  void ShowError(std::string_view message) override { messages.emplace_back(message); }
};

namespace message = sizing::message;

constexpr std::array<std::string_view, 3> kArithmeticFaults = {
    message::kDivisionByZero, message::kInvalidOperation, message::kOverflow};

// One line of a complete run: the text before the figure and after it; a line without a figure is
// matched whole.
struct LineShape {
  std::string_view label;
  std::string_view unit;
  bool hasFigure;
};

constexpr std::array<LineShape, sizing::kResultLineCount - 1> kLinesBeforeVerdict{{
    {"Расход сетевой воды на отопление = ", " т/час", true},
    {"Расчетный коэффициент смешения = ", "", true},
    {"Располагаемый перепад на вводе = ", " м", true},
    {"Диаметр горловины (камеры смешения) = ", " мм", true},
    {"Диаметр сопла (воронки) = ", " мм", true},
    {"", "", false},
    {"Результат подбора:", "", false},
    {"", "", false},
}};
constexpr std::string_view kSizeFits = "Для Ваших параметров подходит регулирующий гидроэлеватор ";
constexpr std::string_view kNoSizeFits =
    "Для Ваших параметров регулирующий гидроэлеватор не плдходит";
constexpr std::size_t kLinesBeforePressureCheck = 3;
constexpr Number kMixedWaterTemperature = 95;

// The units of the input's quantity as a reader of the unit table finds them, the ones the
// window's lists offer first and in their order, so a seed's byte keeps meaning a list position;
// None in front, for position 0.
std::vector<Unit> OwnUnits(UnitList list) {
  std::vector<Unit> units{Unit::None};
  for (const bool inWindow : {true, false}) {
    for (const sizing::UnitRow& row : sizing::kUnits) {
      if (row.quantity == sizing::QuantityOf(list) &&
          (row.offered == sizing::Offered::WindowAndPage) == inWindow) {
        units.push_back(row.unit);
      }
    }
  }
  return units;
}

// The highest number an enumerator of Unit has, the table's and None.
int LastUnitNumber() {
  int last = static_cast<int>(Unit::None);
  for (const sizing::UnitRow& row : sizing::kUnits)
    last = std::max(last, static_cast<int>(row.unit));
  return last;
}

bool IsOwnUnit(UnitList list, Unit unit) {
  const std::vector<Unit> own = OwnUnits(list);
  return unit != Unit::None && std::find(own.begin(), own.end(), unit) != own.end();
}

// A small index picks among the input's own units; a larger one any unit by its number, which is
// mostly one of another quantity; the rest give none.
Unit UnitOfByte(UnitList list, int index) {
  const std::vector<Unit> own = OwnUnits(list);
  if (index >= 0 && static_cast<std::size_t>(index) < own.size()) return own[index];
  const int number = index - static_cast<int>(own.size());
  if (number >= 0 && number <= LastUnitNumber()) return static_cast<Unit>(number);
  return Unit::None;
}

FakeWindow ReadWindow(fuzz::InputReader& input) {
  FakeWindow window;
  window.separators = fuzz::ReadSeparators(input);
  for (std::size_t list = 0; list < kListCount; ++list) {
    window.units[list] =
        UnitOfByte(static_cast<UnitList>(list), static_cast<std::int8_t>(input.Byte()) - '0');
  }
  for (std::string& text : window.texts) text = input.TextUntil(kTextEnd);
  return window;
}

bool HasOwnUnit(const FakeWindow& window, UnitList list) {
  return IsOwnUnit(list, window.units[static_cast<std::size_t>(list)]);
}

std::optional<Number> FiniteValue(const FakeWindow& window, InputName edit) {
  const auto value =
      sizing::ParseNumber(window.texts[static_cast<std::size_t>(edit)], window.separators);
  if (!value || !IsFinite(*value)) return std::nullopt;
  return value;
}

// The refusal the inputs call for before any figure is computed, judged with plain comparisons.
std::optional<std::string> ExpectedEarlyRefusal(const FakeWindow& window) {
  if (!HasOwnUnit(window, UnitList::PressureDrop)) return std::string(message::kResistanceUnit);
  if (!HasOwnUnit(window, UnitList::InPressure) || !HasOwnUnit(window, UnitList::OutPressure)) {
    return std::string(message::kPressureUnit);
  }
  if (!HasOwnUnit(window, UnitList::HeatLoad)) {
    return std::string(message::kHeatLoadUnit);
  }
  std::array<Number, kInputCount> value{};
  for (std::size_t edit = 0; edit < kInputCount; ++edit) {
    const auto parsed = FiniteValue(window, static_cast<InputName>(edit));
    if (!parsed) return message::NotANumber(window.separators);
    value[edit] = *parsed;
  }
  const auto at = [&value](InputName edit) { return value[static_cast<std::size_t>(edit)]; };
  const Number supply = at(InputName::TemprHigh);
  const Number back = at(InputName::TemprLow);
  if (supply < kMixedWaterTemperature || supply < back || back >= kMixedWaterTemperature ||
      back < 0) {
    return std::string(message::kTemperatureSchedule);
  }
  if (at(InputName::HeatLoad) < 0) return std::string(message::kHeatLoad);
  if (at(InputName::PressureDrop) <= 0) return std::string(message::kResistance);
  return std::nullopt;
}

bool OutletBelowInlet(const FakeWindow& window) {
  const auto metres = [&window](InputName edit, UnitList list) {
    const auto row =
        sizing::FindUnit(sizing::Quantity::Pressure, window.units[static_cast<std::size_t>(list)]);
    return *FiniteValue(window, edit) * row->factor;
  };
  return metres(InputName::OutPressure, UnitList::OutPressure) <
         metres(InputName::InPressure, UnitList::InPressure);
}

void CheckLine(const std::string& line, const LineShape& shape, const FakeWindow& window) {
  if (!shape.hasFigure) {
    fuzz::Require(line == shape.label, "a fixed result line is wrong", line);
    return;
  }
  fuzz::Require(line.size() >= shape.label.size() + shape.unit.size() &&
                    line.starts_with(shape.label) && line.ends_with(shape.unit),
                "a result line has the wrong words", line);
  const std::string_view figure = std::string_view(line).substr(
      shape.label.size(), line.size() - shape.label.size() - shape.unit.size());
  fuzz::Require(fuzz::HasFixed2Form(figure, window.separators.decimal) && figure != "+Inf" &&
                    figure != "-Inf" && figure != "Nan",
                "a result line shows no finite figure", line);
}

// The lines written so far are the first lines of a complete run, each in its form.
void CheckLinesSoFar(const FakeWindow& window) {
  fuzz::Require(window.lines.size() <= kLinesBeforeVerdict.size(), "too many lines before the end",
                std::to_string(window.lines.size()));
  for (std::size_t i = 0; i < window.lines.size(); ++i) {
    CheckLine(window.lines[i], kLinesBeforeVerdict[i], window);
  }
}

std::int32_t RowsNotAbove(Number throat) {
  return static_cast<std::int32_t>(
      std::count_if(sizing::SizeCatalogue.begin(), sizing::SizeCatalogue.end(),
                    [throat](const sizing::TElevator& size) { return size.Throat <= throat; }));
}

std::string ExpectedVerdict(std::int32_t fittingSizes) {
  if (fittingSizes == 0) return std::string(kNoSizeFits);
  return std::string(kSizeFits) +
         std::string(sizing::SizeCatalogue[static_cast<std::size_t>(fittingSizes - 1)].Name);
}

void CheckCompleteRun(FakeWindow window, const sizing::SizingState& state) {
  fuzz::Require(window.lines.size() == sizing::kResultLineCount,
                "a complete run has not nine lines", std::to_string(window.lines.size()));
  fuzz::Require(!ExpectedEarlyRefusal(window) && OutletBelowInlet(window),
                "a run went to its end despite a refusal");
  fuzz::Require(state.SizeIndex == RowsNotAbove(state.ThroatDiameter),
                "the size does not match the computed throat", std::to_string(state.SizeIndex));
  fuzz::Require(window.lines.back() == ExpectedVerdict(state.SizeIndex), "wrong verdict line",
                window.lines.back());
  window.lines.pop_back();
  CheckLinesSoFar(window);
  for (const std::string& line : window.lines) {
    // Every figure follows "= "; the separator itself may be a minus.
    fuzz::Require(line.find("= -") == std::string::npos, "a complete run shows a negative figure",
                  line);
  }
}

void CheckRefusal(const FakeWindow& window, const sizing::SizingState& state) {
  fuzz::Require(window.messages.size() == 1, "a run showed more than one message",
                window.messages.back());
  const std::string& shown = window.messages.front();
  const auto expected = ExpectedEarlyRefusal(window);
  if (expected) {
    fuzz::Require(shown == *expected, "a run showed another refusal than its inputs call for",
                  shown);
  } else {
    fuzz::Require(shown == message::kPressure && !OutletBelowInlet(window),
                  "a run refused inputs that pass every check", shown);
  }
  const std::size_t linesLeft = shown == message::kPressure ? kLinesBeforePressureCheck : 0;
  fuzz::Require(window.lines.size() == linesLeft, "a refusal left the wrong lines", shown);
  CheckLinesSoFar(window);
  fuzz::Require(state.SizeIndex == -1, "a refusal left a size", shown);
}

void CheckArithmeticError(const FakeWindow& window, const sizing::SizingState& state,
                          std::string_view error) {
  fuzz::Require(std::find(kArithmeticFaults.begin(), kArithmeticFaults.end(), error) !=
                    kArithmeticFaults.end(),
                "an arithmetic error with an unknown message", error);
  fuzz::Require(window.messages.empty(), "an arithmetic error after a refusal", error);
  fuzz::Require(!ExpectedEarlyRefusal(window), "arithmetic on inputs that should be refused",
                error);
  CheckLinesSoFar(window);
  fuzz::Require(state.SizeIndex == -1, "an arithmetic error left a size", error);
}

struct Outcome {
  std::vector<std::string> lines;
  std::vector<std::string> messages;
  std::string error;
  std::int32_t fittingSizes;

  bool operator==(const Outcome&) const = default;
};

Outcome RunAndCheck(FakeWindow window, sizing::SizingState& state) {
  std::string error;
  try {
    sizing::RunSizing(window, state);
  } catch (const sizing::FloatingPointError& fault) {
    error = fault.what();
  }
  if (!error.empty()) {
    CheckArithmeticError(window, state, error);
  } else if (!window.messages.empty()) {
    CheckRefusal(window, state);
  } else {
    CheckCompleteRun(window, state);
  }
  return {window.lines, window.messages, error, state.SizeIndex};
}

// The pure sizing tells the same story as the procedure that shows it, and its design checks come
// with a verdict and never without one.
void CheckPureOutcome(const FakeWindow& window, const Outcome& shown) {
  const sizing::SizingOutcome outcome = sizing::SizeElevator(window.Inputs());
  fuzz::Require(outcome.lines == shown.lines, "the pure sizing's lines differ from the window's");
  const std::string shownStop = !shown.error.empty()     ? shown.error
                                : shown.messages.empty() ? ""
                                                         : shown.messages.front();
  fuzz::Require(outcome.stopMessage == shownStop, "the pure sizing stops otherwise", shownStop);
  fuzz::Require(outcome.fittingSizes == shown.fittingSizes, "the pure sizing chose another size");
  fuzz::Require(outcome.Complete() == outcome.requiredHead.has_value(),
                "a required head without a verdict, or a verdict without one");
  fuzz::Require(outcome.Complete() || outcome.warnings.empty(), "design checks on a stopped run");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const FakeWindow window = ReadWindow(input);
  sizing::SizingState state;
  const Outcome first = RunAndCheck(window, state);
  CheckPureOutcome(window, first);
  fuzz::Require(RunAndCheck(window, state) == first, "a second run on the same inputs differs");
  return 0;
}
