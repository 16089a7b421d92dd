#include "batch/checked_row.h"

#include <algorithm>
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

// The ASCII spelling of the sizes' names, EN-00 … EN-06, as a keyboard without Cyrillic types
// them.
constexpr std::string_view kAsciiSizePrefix = "en";

// The catalogue's size of a name written in another letter case, with blanks, or in ASCII; nothing
// for other texts, which the core refuses.
const sizing::TElevator* CatalogueSize(std::string_view text) {
  const std::string folded = sizing::FoldedUnit(text);
  for (const sizing::TElevator& size : sizing::SizeCatalogue) {
    const std::string_view number = size.Name.substr(size.Name.find('-'));
    if (folded == sizing::FoldedUnit(size.Name) ||
        folded == std::string(kAsciiSizePrefix) + std::string(number)) {
      return &size;
    }
  }
  return nullptr;
}

// The text of an input's cell; empty where the table has no such column.
const std::string& FieldOf(const CheckColumns& columns, sizing::CheckField field,
                           const Record& row) {
  static const std::string kNoField;
  const std::optional<std::size_t> column = columns.figures[static_cast<std::size_t>(field)];
  return column ? row.fields[*column] : kNoField;
}

sizing::CheckFigureInputs CheckInputsOf(const CheckColumns& columns, const Record& row,
                                        const RowInputs& read, char32_t decimal) {
  sizing::CheckFigureInputs inputs;
  std::copy_n(read.figures.begin(), inputs.figures.size(), inputs.figures.begin());
  inputs.size = CatalogueSize(FieldOf(columns, sizing::CheckField::Size, row));
  inputs.loadGiven = sizing::LoadGiven(FieldOf(columns, sizing::CheckField::HeatLoad, row));
  ReadCommonInputs(read, decimal, inputs);
  return inputs;
}

ResultCell& CheckCell(RowResult& row, CheckColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

RowResult CheckedCells(const CheckColumns& columns, const Record& row, const RowInputs& inputs,
                       char32_t decimal) {
  if (auto status = ColumnsRefusal(columns, row, inputs, decimal)) {
    return EmptyRow(kCheckColumns, std::move(*status));
  }
  const sizing::CheckOutcome outcome =
      sizing::CheckInstalled(CheckInputsOf(columns, row, inputs, decimal));
  RowResult checked = CalculatedRow(kCheckColumns, outcome, columns, row, kCheckedStatuses);
  for (const auto& [column, figure] : kFigureCells)
    CheckCell(checked, column) = outcome.figures.*figure;
  if (outcome.orifice) OrificeCells(*outcome.orifice, checked.cells, kCheckedOrificeColumns);
  CheckCell(checked, CheckColumn::RequiredHead) = outcome.requiredHead;
  CheckCell(checked, CheckColumn::Warnings) = JoinedWarnings(outcome.warnings);
  return checked;
}

}  // namespace

RowResult CheckRow(const CheckColumns& columns, const Record& row, char32_t decimal) {
  return ResultOfRow(columns, row, decimal, CheckedCells);
}

}  // namespace batch
