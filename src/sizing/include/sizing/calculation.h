#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "sizing/number.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

// What the sizing and the check calculation share, so that both read, refuse, compute and write
// alike: the same texts give the same figures, refusals and faults in either.
namespace sizing {

// A figure typed by the user. Infinity and not-a-number are refused like any other text that is
// no figure: no real substation has them, and letting them through would report results for an
// infinite load or nozzle.
std::optional<Number> ReadFigure(std::string_view text, Separators separators);

// Keeps the inputs' figures in the order the texts are read, so a refusal leaves the fields before
// the faulty text updated and the rest untouched. Returns the first input whose text gave no
// figure, if one did.
template <typename Field, typename Figures, std::size_t Count, typename Inputs>
std::optional<Field> KeepFigures(
    const std::array<std::pair<Field, std::optional<Number> Figures::*>, Count>& order,
    const Inputs& inputs, Figures& reached) {
  for (const auto& [field, figure] : order) {
    const std::optional<Number>& value = inputs.Figure(field);
    if (!value) return field;
    reached.*figure = *value;
  }
  return std::nullopt;
}

// Each text's figure as ReadFigure reads it, in the order of the texts.
template <std::size_t Count>
std::array<std::optional<Number>, Count> ReadFigures(const std::array<std::string, Count>& texts,
                                                     Separators separators) {
  std::array<std::optional<Number>, Count> figures;
  for (std::size_t at = 0; at < Count; ++at) figures[at] = ReadFigure(texts[at], separators);
  return figures;
}

// The refusal of an input whose unit is not chosen.
std::string_view MissingUnitMessage(UnitList list);

// The lists are checked in this order; the first without a chosen unit names the refusal.
inline constexpr std::array<UnitList, kUnitListCount> kUnitRefusalOrder{
    UnitList::PressureDrop, UnitList::InPressure, UnitList::OutPressure, UnitList::HeatLoad};

// The first of the lists, in the given order, whose unit does not measure its input.
template <typename Inputs>
std::optional<UnitList> FirstMissingUnit(std::span<const UnitList> order, const Inputs& inputs) {
  for (const UnitList list : order) {
    if (!Measures(list, inputs.UnitOf(list))) return list;
  }
  return std::nullopt;
}

// The schedule rules: the supply at or above the design's mixed-water temperature and not below the
// return, the return from 0 up to below the mixed water's temperature.
bool IsWrongSchedule(Number supplyTemperature, Number returnTemperature, Number mixedTemperature);

// Both formulas take roots of the resistance; a system without resistance cannot be sized or
// checked, and an error report would be no answer to a typing slip.
bool IsWrongResistance(Number pressureDrop);

// A pressure as typed, in metres of water column; only for a pressure unit.
Number InMetres(Number typed, Unit unit);
// A resistance, in a unit the checks have found to be one of its, in metres of water column.
Number ResistanceInMetres(Number typed, Unit unit);

// The head at the inlet is the inlet pressure less the outlet pressure, both in metres.
Number AvailableHead(Number inPressure, Number outPressure);

// The mixing coefficient of a schedule: (τ1 − τ3) / (τ3 − τ2), the return water drawn in per unit
// of network water to bring the supply down to the mixed-water temperature.
Number DesignMixing(Number supplyTemperature, Number returnTemperature, Number mixedTemperature);

// The network water a heat load (Gcal/h) needs at the schedule, t/h.
Number WaterFlow(Number heatLoad, Number supplyTemperature, Number returnTemperature);

// 9.6 times the fourth root of flow² / head: a nozzle passes a flow proportional to its area and to
// the square root of the head across it.
Number NozzleDiameter(Number waterFlow, Number availableHead);

// A result line: the label, the figure with two decimals and the user's separator, the unit.
std::string FigureLine(std::string_view label, Number value, std::string_view unit,
                       Separators separators);

// Puts each value in place of the next {} of the pattern.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// A refusal's text and the input it is about.
template <typename Input>
struct Refusal {
  std::string_view message;
  Input input;
};

// One run of a calculation, filling its outcome step by step, so whatever stops it leaves the
// lines and figures reached before. The derived class's Steps() does the work; an arithmetic fault
// in it ends the run as a fault of the outcome, never as an exception.
template <typename Derived, typename Outcome>
class Calculation {
 public:
  Outcome Run() && {
    try {
      static_cast<Derived&>(*this).Steps();
    } catch (const FloatingPointError& fault) {
      outcome_.stop = Stop::Fault;
      outcome_.stopMessage = fault.what();
    }
    return std::move(outcome_);
  }

 protected:
  using OutcomeFigures = decltype(Outcome::figures);
  using RefusedAs = decltype(Outcome::refused);

  explicit Calculation(Separators separators) : separators_(separators) {}

  Separators NumberSeparators() const { return separators_; }

  Number Keep(std::optional<Number> OutcomeFigures::*field, Number value) {
    outcome_.figures.*field = value;
    return value;
  }

  void Figure(std::string_view label, Number value, std::string_view unit = {}) {
    outcome_.lines.push_back(FigureLine(label, value, unit, separators_));
  }

  void Line(std::string_view text) { outcome_.lines.emplace_back(text); }

  void Refuse(const Refusal<RefusedAs>& refusal) {
    outcome_.stop = Stop::Refusal;
    outcome_.stopMessage = refusal.message;
    outcome_.refused = refusal.input;
  }

  Outcome outcome_;

 private:
  Separators separators_;
};

}  // namespace sizing
