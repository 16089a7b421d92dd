/*
 * Fills the result row for a check of an installed elevator. CheckRow hands CheckedCells to
 * ResultOfRow as the step that turns a record and its inputs into cells; that step either refuses
 * the row or runs sizing::CheckInstalled and spreads its outcome over the result columns.
 */
#include "batch/checked_row.h"

#include <optional>
#include <utility>

#include "sizing/check_installed.h"

namespace batch {
namespace {

using sizing::CheckFigures;

// The figures of the outcome in the result columns.
constexpr std::array<std::pair<CheckResultColumn, std::optional<sizing::Number> CheckFigures::*>, 6>
    kFigureCells{{
        {CheckResultColumn::Head, &CheckFigures::AvailableHead},
        {CheckResultColumn::WaterFlow, &CheckFigures::WaterFlow},
        {CheckResultColumn::Mixing, &CheckFigures::MixingCoefficient},
        {CheckResultColumn::MixedTemperature, &CheckFigures::MixedTemperature},
        {CheckResultColumn::HeatOutput, &CheckFigures::HeatOutput},
        {CheckResultColumn::NozzleForLoad, &CheckFigures::NozzleForLoad},
    }};

// The enumerator's number is the cell's index, so row.cells must already hold a cell for that
// column.
ResultCell& CheckCell(RowResult& row, CheckResultColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

RowResult CheckedCells(const CheckColumns& columns, const Record& row,
                       const sizing::FigureInputs& inputs) {
  // A refusal ends the row here with its status, before anything is calculated.
  if (auto status = ColumnsRefusal(columns, row, inputs)) {
    return EmptyRow(kCheckResultColumns, std::move(*status));
  }
  const sizing::CheckOutcome outcome = sizing::CheckInstalled(inputs);
  // This comes first because the assignments below write into the cells it returns.
  RowResult checked = CalculatedRow(kCheckResultColumns, outcome, columns, row, kCheckedStatuses);
  for (const auto& [column, figure] : kFigureCells)
    CheckCell(checked, column) = outcome.figures.*figure;
  // Without an orifice its columns stay as CalculatedRow left them.
  if (outcome.orifice) OrificeCells(*outcome.orifice, checked.cells, kCheckedOrificeColumns);
  CheckCell(checked, CheckResultColumn::RequiredHead) = outcome.requiredHead;
  CheckCell(checked, CheckResultColumn::Warnings) = JoinedWarnings(outcome.warnings);
  return checked;
}

}  // namespace

RowResult CheckRow(const CheckColumns& columns, const Record& row, char32_t decimal) {
  return ResultOfRow(columns, row, decimal, CheckedCells);
}

}  // namespace batch
