/*
 * Turns the typed inputs into figures, converts them to common units and holds the formulas of the
 * sizing, together with the helpers that word its results. ReadInputs comes first; the schedule
 * and resistance checks belong before the formulas, which divide by differences of temperatures
 * and take roots without testing them. The functions keep no state, and their arithmetic goes
 * through the checked operations.
 */
#include "sizing/calculation.h"

#include <cmath>

#include "sizing/arithmetic.h"
#include "sizing/catalogue.h"
#include "sizing/constants.h"
#include "sizing/messages.h"

namespace sizing {

using namespace checked;

bool TextGiven(std::string_view text) {
  return text.find_first_not_of(" \t") != std::string_view::npos;
}

std::optional<Number> ReadInput(const InputRow& row, std::string_view text, Separators separators) {
  if (row.emptyFigure && !TextGiven(text)) return row.emptyFigure;
  return ReadFigure(text, separators);
}

OptionalFigure OptionalInput(const FigureInputs& inputs, InputName input) {
  if (!inputs.Given(input)) return {};
  return {true, inputs.Figure(input)};
}

FigureInputs ReadInputs(const CalculationInputs& inputs) {
  FigureInputs read;
  // Assigns only the base part shared by both types; the texts are read one by one below.
  static_cast<CommonInputs&>(read) = inputs;
  for (const InputRow& row : kInputs) {
    const std::string& text = inputs.Text(row.name);
    const auto at = static_cast<std::size_t>(row.name);
    // Records what was typed, so an input filled from emptyFigure still counts as not given.
    read.given[at] = TextGiven(text);
    if (row.kind == InputKind::SizeName) {
      read.size = FindSize(text);
    } else {
      read.figures[at] = ReadInput(row, text, inputs.separators);
    }
  }
  return read;
}

std::string_view MissingUnitMessage(UnitList list) {
  switch (list) {
    case UnitList::InPressure:
    case UnitList::OutPressure:
      return message::kPressureUnit;
    case UnitList::HeatLoad:
      return message::kHeatLoadUnit;
    case UnitList::PressureDrop:
      break;
  }
  return message::kResistanceUnit;
}

bool IsWrongSchedule(Number supplyTemperature, Number returnTemperature, Number mixedTemperature) {
  // Accepts 0 ≤ return < mixed ≤ supply. Mixed equal to return is refused because DesignMixing
  // divides by their difference; mixed equal to supply is allowed and gives a mixing of 0.
  return Less(supplyTemperature, mixedTemperature) || Less(supplyTemperature, returnTemperature) ||
         !Less(returnTemperature, mixedTemperature) || Less(returnTemperature, 0);
}

bool IsWrongResistance(Number pressureDrop) { return !Less(0, pressureDrop); }

Number InMetres(Number typed, Unit unit) {
  // The result of FindUnit is used unchecked, so the unit must be one listed for this quantity.
  // The two conversions below rely on the same.
  return Multiply(typed, FindUnit(Quantity::Pressure, unit)->factor);
}

Number ResistanceInMetres(Number typed, Unit unit) {
  return Multiply(typed, FindUnit(Quantity::Resistance, unit)->factor);
}

Number InGcalPerHour(Number typed, Unit unit) {
  return Multiply(typed, FindUnit(Quantity::HeatLoad, unit)->factor);
}

Number AvailableHead(Number inPressure, Number outPressure) {
  return Subtract(inPressure, outPressure);
}

Number DesignMixing(Number supplyTemperature, Number returnTemperature, Number mixedTemperature) {
  // For 150 supply, 70 return and 95 mixed: (150 - 95) / (95 - 70) = 2.2.
  return Divide(Subtract(supplyTemperature, mixedTemperature),
                Subtract(mixedTemperature, returnTemperature));
}

Number WaterFlow(Number heatLoad, Number supplyTemperature, Number returnTemperature) {
  return Divide(Multiply(heatLoad, constant::kFlowFactor),
                Subtract(supplyTemperature, returnTemperature));
}

// Taken as √(flow / √head), so that flow² cannot overflow where the diameter itself is finite.
Number NozzleDiameter(Number waterFlow, Number availableHead) {
  // With a flow of 36 and a head of 16: √16 = 4, 36 / 4 = 9, √9 = 3, times the coefficient. The
  // head must be above zero.
  return Multiply(constant::kNozzleCoefficient,
                  SquareRoot(Divide(waterFlow, SquareRoot(availableHead))));
}

std::string FigureLine(std::string_view label, Number value, std::string_view unit,
                       Separators separators) {
  // Nothing is put between the pieces, so label and unit bring their own spaces.
  std::string text(label);
  text += FormatFixed2(value, separators);
  text += unit;
  return text;
}

// Fills each {} in turn: "{} of {}" with 3 and 5 gives "3 of 5". A slot without a value becomes
// empty, spare values are dropped, and a {} inside a value stays as it is.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  auto value = values.begin();
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t slot = pattern.find("{}", at);
    text += pattern.substr(at, slot - at);
    if (slot == std::string_view::npos) break;
    if (value != values.end()) text += *value++;
    at = slot + 2;
  }
  return text;
}

}  // namespace sizing
