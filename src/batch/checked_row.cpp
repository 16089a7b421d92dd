#include "batch/checked_row.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "batch/text.h"
#include "sizing/catalogue.h"
#include "sizing/check_installed.h"
#include "sizing/folding.h"

namespace batch {
namespace {

using sizing::CheckFigures;

// The figures of the outcome in the result columns.
constexpr std::array<std::pair<CheckColumn, std::optional<sizing::Number> CheckFigures::*>, 6>
    kFigureCells{{
        {CheckColumn::Head, &CheckFigures::AvailableHead},
        {CheckColumn::WaterFlow, &CheckFigures::WaterFlow},
        {CheckColumn::Mixing, &CheckFigures::MixingCoefficient},
        {CheckColumn::MixedTemperature, &CheckFigures::MixedTemperature},
        {CheckColumn::HeatOutput, &CheckFigures::HeatOutput},
        {CheckColumn::NozzleForLoad, &CheckFigures::NozzleForLoad},
    }};

constexpr std::array<sizing::UnitList, sizing::kUnitListCount> kCheckedUnits{
    sizing::UnitList::InPressure, sizing::UnitList::OutPressure, sizing::UnitList::HeatLoad,
    sizing::UnitList::PressureDrop};

// The ASCII spelling of the sizes' names, EN-00 … EN-06, as a keyboard without Cyrillic types
// them.
constexpr std::string_view kAsciiSizePrefix = "en";

// The catalogue's name of a size written in another letter case, with blanks, or in ASCII; other
// texts stand as typed, for the core to refuse.
std::optional<std::string_view> CatalogueSize(std::string_view text) {
  const std::string folded = sizing::FoldedUnit(text);
  for (const sizing::TElevator& size : sizing::SizeCatalogue) {
    const std::string_view number = size.Name.substr(size.Name.find('-'));
    if (folded == sizing::FoldedUnit(size.Name) ||
        folded == std::string(kAsciiSizePrefix) + std::string(number)) {
      return size.Name;
    }
  }
  return std::nullopt;
}

sizing::CheckInputs Inputs(const CheckColumns& columns, const Record& row, char32_t decimal) {
  sizing::CheckInputs inputs;
  for (std::size_t field = 0; field < sizing::kCheckFieldCount; ++field) {
    if (const std::optional<std::size_t> column = columns.figures[field]) {
      inputs.texts[field] = FigureText(row.fields[*column], decimal);
    }
  }
  std::string& size = inputs.texts[static_cast<std::size_t>(sizing::CheckField::Size)];
  if (const std::optional<std::string_view> name = CatalogueSize(size)) size = *name;
  for (const sizing::UnitList list : kCheckedUnits) {
    const auto at = static_cast<std::size_t>(list);
    inputs.units[at] = UnitInRow(UnitSourceOf(columns, list), list, row);
  }
  inputs.separators = SeparatorsOf(decimal);
  // A row whose temperature is no figure is refused before.
  inputs.mixedTemperature = *MixedTemperatureInRow(columns.mixedTemperature, row, decimal);
  return inputs;
}

ResultCell& Cell(SizedRow& row, CheckColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

}  // namespace

SizedRow CheckRow(const CheckColumns& columns, const Record& row, char32_t decimal) {
  if (auto status = ColumnsRefusal(columns, kCheckedUnits, row, decimal)) {
    return EmptyRow(kCheckColumns, std::move(*status));
  }
  const sizing::CheckOutcome outcome = sizing::CheckInstalled(Inputs(columns, row, decimal));
  SizedRow checked = CalculatedRow(kCheckColumns, outcome, columns, row, kCheckedStatuses);
  for (const auto& [column, figure] : kFigureCells) Cell(checked, column) = outcome.figures.*figure;
  Cell(checked, CheckColumn::RequiredHead) = outcome.requiredHead;
  Cell(checked, CheckColumn::Warnings) = JoinedWarnings(outcome.warnings);
  ReadInputFigures(columns, row, decimal, checked);
  return checked;
}

}  // namespace batch
