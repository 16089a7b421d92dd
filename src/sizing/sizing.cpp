#include "sizing/sizing.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/constants.h"
#include "sizing/design_checks.h"
#include "sizing/messages.h"

namespace sizing {
namespace {

using namespace checked;
using constant::kMixedWaterTemperature;

namespace line {
constexpr std::string_view kWaterFlow = "Расход сетевой воды на отопление = ";
constexpr std::string_view kWaterFlowUnit = " т/час";
constexpr std::string_view kMixingCoefficient = "Расчетный коэффициент смешения = ";
constexpr std::string_view kAvailableHead = "Располагаемый перепад на вводе = ";
constexpr std::string_view kAvailableHeadUnit = " м";
constexpr std::string_view kThroat = "Диаметр горловины (камеры смешения) = ";
constexpr std::string_view kNozzle = "Диаметр сопла (воронки) = ";
constexpr std::string_view kDiameterUnit = " мм";
constexpr std::string_view kResultHeading = "Результат подбора:";
constexpr std::string_view kSizeFits = "Для Ваших параметров подходит регулирующий гидроэлеватор ";
constexpr std::string_view kNoSizeFits =
    "Для Ваших параметров регулирующий гидроэлеватор не плдходит";
}  // namespace line

// A refusal's text and the input it is about.
struct Refusal {
  std::string_view message;
  RefusedInput input;
};

// Checked in this order; the first list without a chosen unit names the refusal.
constexpr std::array<std::pair<UnitList, std::string_view>, 4> kUnitChecks{{
    {UnitList::PressureDrop, message::kResistanceUnit},
    {UnitList::InPressure, message::kPressureUnit},
    {UnitList::OutPressure, message::kPressureUnit},
    {UnitList::HeatLoad, message::kHeatLoadUnit},
}};

std::optional<Refusal> MissingUnit(const SizingInputs& inputs) {
  for (const auto& [list, refusal] : kUnitChecks) {
    if (!Measures(list, inputs.UnitOf(list))) return Refusal{refusal, list};
  }
  return std::nullopt;
}

// The typed figures, parsed in this order and each kept as soon as it is read, so a refusal leaves
// the fields before the faulty text updated and the rest untouched.
constexpr std::array<std::pair<Edit, std::optional<Number> SizingFigures::*>, 6> kInputFields{{
    {Edit::PressureDrop, &SizingFigures::PressureDrop},
    {Edit::HeatLoad, &SizingFigures::HeatLoad},
    {Edit::TemprHigh, &SizingFigures::TemprHigh},
    {Edit::TemprLow, &SizingFigures::TemprLow},
    {Edit::OutPressure, &SizingFigures::OutPressure},
    {Edit::InPressure, &SizingFigures::InPressure},
}};

// The working figures of one run once every text has been read; written back to the outcome's
// figures as each is reached.
struct Figures {
  Number pressureDrop;
  Number heatLoad;
  Number temprHigh;
  Number temprLow;
  Number outPressure;
  Number inPressure;
};

// Infinity and not-a-number are refused like any other text that is no figure: no real substation
// has them, and letting them through would report a size for an infinite load. Returns the first
// text that gave no figure, if one did.
std::optional<Edit> ReadFigures(const SizingInputs& inputs, SizingFigures& reached) {
  for (const auto& [edit, field] : kInputFields) {
    const std::optional<Number> value = ParseNumber(inputs.Text(edit), inputs.separators);
    if (!value || !std::isfinite(*value)) return edit;
    reached.*field = *value;
  }
  return std::nullopt;
}

Figures TypedFigures(const SizingFigures& read) {
  return {*read.PressureDrop, *read.HeatLoad,    *read.TemprHigh,
          *read.TemprLow,     *read.OutPressure, *read.InPressure};
}

// A wrong schedule is taken up where it starts, at the supply temperature.
std::optional<Refusal> InputRefusal(const Figures& typed) {
  if (Less(typed.temprHigh, kMixedWaterTemperature) || Less(typed.temprHigh, typed.temprLow) ||
      !Less(typed.temprLow, kMixedWaterTemperature) || Less(typed.temprLow, 0)) {
    return Refusal{message::kTemperatureSchedule, Edit::TemprHigh};
  }
  if (Less(typed.heatLoad, 0)) return Refusal{message::kHeatLoad, Edit::HeatLoad};
  // The throat formula takes the root of the reciprocal resistance; a system without resistance
  // cannot be sized, and an error report would be no answer to a typing slip.
  if (!Less(0, typed.pressureDrop)) return Refusal{message::kResistance, Edit::PressureDrop};
  return std::nullopt;
}

std::string SeparatorName(char32_t separator) {
  switch (separator) {
    case U',':
      return std::string(message::kCommaName);
    case U'.':
      return std::string(message::kPointName);
    default:
      return "«" + EncodeUtf8(separator) + "»";
  }
}

Number WaterFlow(Number heatLoad, const Figures& typed) {
  return Divide(Multiply(heatLoad, constant::kFlowFactor),
                Subtract(typed.temprHigh, typed.temprLow));
}

Number MixingCoefficient(const Figures& typed) {
  return Divide(Subtract(typed.temprHigh, kMixedWaterTemperature),
                Subtract(kMixedWaterTemperature, typed.temprLow));
}

// 8.5 times the fourth root of flow² (1 + mixing)² / resistance.
Number ThroatDiameter(Number waterFlow, Number mixingCoefficient, Number pressureDrop) {
  const Number rootOfConductance = SquareRoot(Divide(1, pressureDrop));
  return Multiply(
      constant::kThroatCoefficient,
      SquareRoot(Multiply(Multiply(Add(mixingCoefficient, 1), waterFlow), rootOfConductance)));
}

// 9.6 times the fourth root of flow² / head: a nozzle passes a flow proportional to its area and to
// the square root of the head across it. Taken as √(flow / √head), so that flow² cannot overflow
// where the diameter itself is finite.
Number NozzleDiameter(Number waterFlow, Number availableHead) {
  return Multiply(constant::kNozzleCoefficient,
                  SquareRoot(Divide(waterFlow, SquareRoot(availableHead))));
}

// The number of catalogue rows whose throat does not exceed the computed one: the unrounded
// diameter decides, so 14,996 mm (shown as 15,00) still fits no size.
std::int32_t CountFittingSizes(Number throatDiameter) {
  std::int32_t fitting = 0;
  for (const TElevator& size : SizeCatalogue) {
    if (Less(throatDiameter, size.Throat)) break;
    ++fitting;
  }
  return fitting;
}

std::string Verdict(std::int32_t sizeIndex) {
  if (sizeIndex == 0) return std::string(line::kNoSizeFits);
  std::string verdict(line::kSizeFits);
  verdict += SizeCatalogue[static_cast<std::size_t>(sizeIndex - 1)].Name;
  return verdict;
}

// One run, filling the outcome step by step, so whatever stops it leaves the lines and figures
// reached before.
class Sizing {
 public:
  explicit Sizing(const SizingInputs& inputs) : inputs_(inputs) {}

  SizingOutcome Run() {
    try {
      Steps();
    } catch (const FloatingPointError& fault) {
      Halt(Stop::Fault, fault.what());
    }
    return std::move(outcome_);
  }

 private:
  void Steps() {
    if (const auto refusal = MissingUnit(inputs_)) return Refuse(*refusal);
    if (const auto unread = ReadFigures(inputs_, outcome_.figures)) {
      return Refuse({message::NotANumber(inputs_.separators), *unread});
    }
    const Figures typed = TypedFigures(outcome_.figures);
    if (const auto refusal = InputRefusal(typed)) return Refuse(*refusal);

    // Each line is written as soon as its figure is known: a fault in the next figure leaves it.
    const Number heatLoad = Multiply(
        typed.heatLoad, FindHeatLoadUnit(inputs_.UnitOf(UnitList::HeatLoad))->gcalPerHourPerUnit);
    outcome_.figures.HeatLoad = heatLoad;
    const Number waterFlow = Keep(&SizingFigures::WaterFlow, WaterFlow(heatLoad, typed));
    Figure(line::kWaterFlow, waterFlow, line::kWaterFlowUnit);
    const Number mixing = Keep(&SizingFigures::MixingCoefficient, MixingCoefficient(typed));
    Figure(line::kMixingCoefficient, mixing);

    const Number inPressure =
        Keep(&SizingFigures::InPressure, Converted(typed.inPressure, UnitList::InPressure));
    const Number outPressure =
        Keep(&SizingFigures::OutPressure, Converted(typed.outPressure, UnitList::OutPressure));
    const Number head = Keep(&SizingFigures::AvailableHead, Subtract(inPressure, outPressure));
    Figure(line::kAvailableHead, head, line::kAvailableHeadUnit);
    if (!Less(outPressure, inPressure)) return Refuse({message::kPressure, Edit::OutPressure});

    const Number throat =
        Keep(&SizingFigures::ThroatDiameter, ThroatDiameter(waterFlow, mixing, typed.pressureDrop));
    Figure(line::kThroat, throat, line::kDiameterUnit);
    const Number nozzle = Keep(&SizingFigures::NozzleDiameter, NozzleDiameter(waterFlow, head));
    Figure(line::kNozzle, nozzle, line::kDiameterUnit);

    Line("");
    Line(line::kResultHeading);
    Line("");
    const std::int32_t sizeIndex = CountFittingSizes(throat);
    Line(Verdict(sizeIndex));
    outcome_.sizeIndex = sizeIndex;

    DesignVerdict design =
        CheckDesign({head, typed.pressureDrop, mixing, throat, nozzle, typed.inPressure,
                     inputs_.UnitOf(UnitList::InPressure), typed.temprHigh},
                    inputs_.separators);
    outcome_.requiredHead = design.requiredHead;
    outcome_.warnings = std::move(design.warnings);
  }

  // Only for a unit the checks have found to be a pressure unit.
  Number Converted(Number typed, UnitList list) const {
    return Multiply(typed, FindPressureUnit(inputs_.UnitOf(list))->metresOfWaterPerUnit);
  }

  Number Keep(std::optional<Number> SizingFigures::*field, Number value) {
    outcome_.figures.*field = value;
    return value;
  }

  void Figure(std::string_view label, Number value, std::string_view unit = {}) {
    std::string text(label);
    text += FormatFixed2(value, inputs_.separators);
    text += unit;
    outcome_.lines.push_back(std::move(text));
  }
  void Line(std::string_view text) { outcome_.lines.emplace_back(text); }

  void Halt(Stop kind, std::string_view message) {
    outcome_.stop = kind;
    outcome_.stopMessage = message;
  }

  void Refuse(const Refusal& refusal) {
    Halt(Stop::Refusal, refusal.message);
    outcome_.refused = refusal.input;
  }

  const SizingInputs& inputs_;
  SizingOutcome outcome_;
};

// SizingState keeps what each run reached and leaves the rest as an earlier run left it.
constexpr std::array<std::pair<std::optional<Number> SizingFigures::*, Number SizingState::*>, 11>
    kStateFields{{
        {&SizingFigures::PressureDrop, &SizingState::PressureDrop},
        {&SizingFigures::HeatLoad, &SizingState::HeatLoad},
        {&SizingFigures::TemprHigh, &SizingState::TemprHigh},
        {&SizingFigures::TemprLow, &SizingState::TemprLow},
        {&SizingFigures::OutPressure, &SizingState::OutPressure},
        {&SizingFigures::InPressure, &SizingState::InPressure},
        {&SizingFigures::AvailableHead, &SizingState::AvailableHead},
        {&SizingFigures::WaterFlow, &SizingState::WaterFlow},
        {&SizingFigures::MixingCoefficient, &SizingState::MixingCoefficient},
        {&SizingFigures::ThroatDiameter, &SizingState::ThroatDiameter},
        {&SizingFigures::NozzleDiameter, &SizingState::NozzleDiameter},
    }};

void Remember(const SizingFigures& reached, SizingState& state) {
  for (const auto& [from, to] : kStateFields) {
    if (const std::optional<Number>& value = reached.*from) state.*to = *value;
  }
}

}  // namespace

std::string message::NotANumber(Separators separators) {
  std::string text(kNotANumber);
  return text.replace(text.find(kCommaName), kCommaName.size(), SeparatorName(separators.decimal));
}

SizingOutcome SizeElevator(const SizingInputs& inputs) { return Sizing(inputs).Run(); }

SizingOutcome RunSizing(SizingHost& host, SizingState& state) {
  host.ClearResult();
  state.SizeIndex = -1;
  SizingOutcome outcome = SizeElevator(host.Inputs());
  Remember(outcome.figures, state);
  for (const std::string& line : outcome.lines) host.AppendResultLine(line);
  state.SizeIndex = outcome.sizeIndex;
  switch (outcome.stop) {
    case Stop::None:
      break;
    case Stop::Refusal:
      host.ShowError(outcome.stopMessage);
      break;
    case Stop::Fault:
      throw FloatingPointError(outcome.stopMessage);
  }
  return outcome;
}

}  // namespace sizing
