#include "sizing/sizing.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/messages.h"

namespace sizing {
namespace {

using namespace checked;

constexpr Number kMixedWaterTemperature = 95;  // °C, what the building's heating system receives
constexpr Number kFlowFactor = 1000;           // Gcal/h per kelvin of cooling to t/h
constexpr Number kThroatCoefficient = 8.5;
constexpr Number kNozzleCoefficient = 9.6;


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

// Checked in this order; the first list without a chosen unit names the refusal.
constexpr std::array<std::pair<UnitList, std::string_view>, 4> kUnitChecks{{
    {UnitList::PressureDrop, message::kResistanceUnit},
    {UnitList::InPressure, message::kPressureUnit},
    {UnitList::OutPressure, message::kPressureUnit},
    {UnitList::HeatLoad, message::kHeatLoadUnit},
}};

std::optional<std::string_view> MissingUnitMessage(const SizingHost& host) {
  for (const auto& [list, refusal] : kUnitChecks) {
    if (!IsChosenUnit(list, host.UnitPosition(list))) return refusal;
  }
  return std::nullopt;
}

// Parsed in this order, each stored as soon as it is read, so a refusal leaves the fields before
// the faulty text updated and the rest as an earlier run left them.
constexpr std::array<std::pair<Edit, Number SizingState::*>, 6> kInputFields{{
    {Edit::PressureDrop, &SizingState::PressureDrop},
    {Edit::HeatLoad, &SizingState::HeatLoad},
    {Edit::TemprHigh, &SizingState::TemprHigh},
    {Edit::TemprLow, &SizingState::TemprLow},
    {Edit::OutPressure, &SizingState::OutPressure},
    {Edit::InPressure, &SizingState::InPressure},
}};

// Infinity and not-a-number are refused like any other text that is no figure: no real substation
// has them, and letting them through would report a size for an infinite load.
bool ReadInputs(const SizingHost& host, SizingState& state) {
  const Separators separators = host.NumberSeparators();
  for (const auto& [edit, field] : kInputFields) {
    const std::optional<Number> value = ParseNumber(host.EditText(edit), separators);
    if (!value || !std::isfinite(*value)) return false;
    state.*field = *value;
  }
  return true;
}

std::optional<std::string_view> InputRefusal(const SizingState& state) {
  if (Less(state.TemprHigh, kMixedWaterTemperature) || Less(state.TemprHigh, state.TemprLow) ||
      !Less(state.TemprLow, kMixedWaterTemperature) || Less(state.TemprLow, 0)) {
    return message::kTemperatureSchedule;
  }
  if (Less(state.HeatLoad, 0)) return message::kHeatLoad;
  // The throat formula takes the root of the reciprocal resistance; a system without resistance
  // cannot be sized, and an error report would be no answer to a typing slip.
  if (!Less(0, state.PressureDrop)) return message::kResistance;
  return std::nullopt;
}

class ResultWriter {
 public:
  ResultWriter(SizingHost& host, Separators separators) : host_(host), separators_(separators) {}

  void Figure(std::string_view label, Number value, std::string_view unit = {}) {
    std::string text(label);
    text += FormatFixed2(value, separators_);
    text += unit;
    host_.AppendResultLine(text);
  }
  void Line(std::string_view text) { host_.AppendResultLine(text); }

 private:
  SizingHost& host_;
  Separators separators_;
};

void ComputeWaterFlow(SizingState& state, const HeatLoadUnit& heatLoadUnit) {
  state.HeatLoad = Multiply(state.HeatLoad, heatLoadUnit.gcalPerHourPerUnit);
  state.WaterFlow =
      Divide(Multiply(state.HeatLoad, kFlowFactor), Subtract(state.TemprHigh, state.TemprLow));
}

Number MixingCoefficient(const SizingState& state) {
  return Divide(Subtract(state.TemprHigh, kMixedWaterTemperature),
                Subtract(kMixedWaterTemperature, state.TemprLow));
}

void ComputeHead(SizingState& state, const PressureUnit& inletUnit,
                 const PressureUnit& outletUnit) {
  state.InPressure = Multiply(state.InPressure, inletUnit.metresOfWaterPerUnit);
  state.OutPressure = Multiply(state.OutPressure, outletUnit.metresOfWaterPerUnit);
  state.AvailableHead = Subtract(state.InPressure, state.OutPressure);
}

// 8.5 times the fourth root of flow² (1 + mixing)² / resistance.
Number ThroatDiameter(const SizingState& state) {
  const Number rootOfConductance = SquareRoot(Divide(1, state.PressureDrop));
  return Multiply(kThroatCoefficient,
                  SquareRoot(Multiply(Multiply(Add(state.MixingCoefficient, 1), state.WaterFlow),
                                      rootOfConductance)));
}

// 9.6 times the fourth root of flow² / head: a nozzle passes a flow proportional to its area and to
// the square root of the head across it. Taken as √(flow / √head), so that flow² cannot overflow
// where the diameter itself is finite.
Number NozzleDiameter(const SizingState& state) {
  return Multiply(kNozzleCoefficient,
                  SquareRoot(Divide(state.WaterFlow, SquareRoot(state.AvailableHead))));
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

}  // namespace

void RunSizing(SizingHost& host, SizingState& state) {
  host.ClearResult();
  state.SizeIndex = -1;

  if (const auto refusal = MissingUnitMessage(host)) return host.ShowError(*refusal);
  if (!ReadInputs(host, state)) return host.ShowError(message::kNotANumber);
  if (const auto refusal = InputRefusal(state)) return host.ShowError(*refusal);

  ResultWriter result(host, host.NumberSeparators());
  const auto position = [&host](UnitList list) {
    return static_cast<std::size_t>(host.UnitPosition(list));
  };

  // Each line goes out as soon as its figure is known: a fault in the next figure leaves it shown.
  ComputeWaterFlow(state, HeatLoadFactors[position(UnitList::HeatLoad)]);
  result.Figure(line::kWaterFlow, state.WaterFlow, line::kWaterFlowUnit);
  state.MixingCoefficient = MixingCoefficient(state);
  result.Figure(line::kMixingCoefficient, state.MixingCoefficient);

  ComputeHead(state, PressureFactors[position(UnitList::InPressure)],
              PressureFactors[position(UnitList::OutPressure)]);
  result.Figure(line::kAvailableHead, state.AvailableHead, line::kAvailableHeadUnit);
  if (!Less(state.OutPressure, state.InPressure)) return host.ShowError(message::kPressure);

  state.ThroatDiameter = ThroatDiameter(state);
  result.Figure(line::kThroat, state.ThroatDiameter, line::kDiameterUnit);
  state.NozzleDiameter = NozzleDiameter(state);
  result.Figure(line::kNozzle, state.NozzleDiameter, line::kDiameterUnit);

  result.Line("");
  result.Line(line::kResultHeading);
  result.Line("");

  const std::int32_t sizeIndex = CountFittingSizes(state.ThroatDiameter);
  state.SizeIndex = sizeIndex;
  result.Line(Verdict(sizeIndex));
}

}  // namespace sizing
