#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "sizing/inputs.h"
#include "sizing/messages.h"
#include "sizing/number.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

// What the sizing and the check calculation share, so that both read, refuse, compute and write
// alike: the same texts give the same figures, refusals and faults in either.
namespace sizing {

// The text of an input was typed: blanks alone are none.
bool TextGiven(std::string_view text);

// An input's text as its row reads it: an optional one left empty as the figure that means, any
// other text as ReadFigure reads it.
std::optional<Number> ReadInput(const InputRow& row, std::string_view text, Separators separators);

// The inputs a calculation reads first, in their readOrder.
struct InputOrder {
  std::array<InputName, kInputCount> inputs{};
  std::size_t count = 0;

  const InputName* begin() const { return inputs.data(); }
  const InputName* end() const { return inputs.data() + count; }
};

consteval InputOrder ReadingOrder(Calculated calculation) {
  InputOrder order;
  for (const InputRow& row : kInputs) {
    if (ReadFirst(row, calculation)) order.inputs[order.count++] = row.name;
  }
  std::sort(order.inputs.begin(), order.inputs.begin() + static_cast<std::ptrdiff_t>(order.count),
            [](InputName a, InputName b) { return Row(a).readOrder < Row(b).readOrder; });
  return order;
}

// The fields of a calculation's outcome that keep its texts' figures as typed.
template <typename Figures, std::size_t Count>
using KeptTexts = std::array<std::pair<InputName, std::optional<Number> Figures::*>, Count>;

// Keeps the figures of the texts read first, in their order, in the outcome's fields that keep
// them, so a refusal leaves the figures before the faulty text kept and the rest untouched.
// Returns the first input whose text gave no figure, if one did.
template <typename Figures, std::size_t Count>
std::optional<InputName> KeepFigures(const InputOrder& order, const FigureInputs& inputs,
                                     const KeptTexts<Figures, Count>& kept, Figures& reached) {
  for (const InputName input : order) {
    const std::optional<Number>& value = inputs.Figure(input);
    if (!value) return input;
    for (const auto& [name, field] : kept) {
      if (name == input) reached.*field = *value;
    }
  }
  return std::nullopt;
}

// An optional input read where its rule stands: nothing when it was not given, the refusal of a
// text that is no figure as for any other.
struct OptionalFigure {
  bool given = false;
  std::optional<Number> figure;  // only when given; nothing for a text that is no figure
};
OptionalFigure OptionalInput(const FigureInputs& inputs, InputName input);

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
// A heat load, in a unit the checks have found to be one of its, in Gcal/h.
Number InGcalPerHour(Number typed, Unit unit);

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

  void WriteFigureLine(std::string_view label, Number value, std::string_view unit = {}) {
    outcome_.lines.push_back(FigureLine(label, value, unit, separators_));
  }

  void Line(std::string_view text) { outcome_.lines.emplace_back(text); }

  // An optional input given as a text that is no figure is refused as any such text; true when it
  // was.
  bool RefusedAsNoFigure(const OptionalFigure& input, InputName name) {
    if (!input.given || input.figure) return false;
    Refuse({message::NotANumber(separators_), name});
    return true;
  }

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
