#include "batch/sized_row.h"

#include <utility>

#include "batch/joined.h"
#include "batch/unit_names.h"
#include "sizing/sizing.h"

namespace batch {
namespace {

using sizing::SizingFigures;

constexpr std::string_view kWarningSeparator = "; ";

// The figures of the outcome in the result columns.
constexpr std::array<std::pair<ResultColumn, std::optional<sizing::Number> SizingFigures::*>, 5>
    kFigureCells{{
        {ResultColumn::WaterFlow, &SizingFigures::WaterFlow},
        {ResultColumn::Mixing, &SizingFigures::MixingCoefficient},
        {ResultColumn::Head, &SizingFigures::AvailableHead},
        {ResultColumn::Throat, &SizingFigures::ThroatDiameter},
        {ResultColumn::Nozzle, &SizingFigures::NozzleDiameter},
    }};

sizing::SizingInputs Inputs(const InputColumns& columns, const Record& row, char32_t decimal) {
  sizing::SizingInputs inputs;
  for (std::size_t edit = 0; edit < sizing::kEditCount; ++edit) {
    inputs.texts[edit] = row.fields[columns.figures[edit]];
  }
  for (std::size_t list = 0; list < sizing::kUnitListCount; ++list) {
    const std::optional<std::size_t> column = columns.units[list];
    inputs.units[list] = column
                             ? UnitNamed(static_cast<sizing::UnitList>(list), row.fields[*column])
                             : kOnlyResistanceUnit;
  }
  inputs.separators = {decimal, U' '};
  return inputs;
}

std::string SizeName(std::int32_t sizeIndex) {
  if (sizeIndex <= 0) return {};
  return std::string(sizing::SizeCatalogue[static_cast<std::size_t>(sizeIndex - 1)].Name);
}

// Every cell empty, of its column's kind, and the status.
SizedRow EmptyRow(std::string status) {
  SizedRow row;
  for (std::size_t column = 0; column < kResultColumnCount; ++column) {
    if (kResultColumns[column].kind == CellKind::Figure) {
      row.cells[column] = std::optional<sizing::Number>();
    }
  }
  row.cells[static_cast<std::size_t>(ResultColumn::Status)] = std::move(status);
  return row;
}

}  // namespace

SizedRow SizeRow(const InputColumns& columns, const Record& row, char32_t decimal) {
  if (row.fields.size() != columns.count) {
    return EmptyRow("line " + std::to_string(row.line) + ": " + std::to_string(row.fields.size()) +
                    " fields where the header has " + std::to_string(columns.count));
  }
  sizing::SizingOutcome outcome = sizing::SizeElevator(Inputs(columns, row, decimal));
  SizedRow sized = EmptyRow(outcome.Complete() ? std::string(kSizedStatus) : outcome.stopMessage);
  sized.sized = outcome.Complete();
  for (const auto& [column, figure] : kFigureCells) {
    sized.cells[static_cast<std::size_t>(column)] = outcome.figures.*figure;
  }
  sized.cells[static_cast<std::size_t>(ResultColumn::Size)] = SizeName(outcome.sizeIndex);
  sized.cells[static_cast<std::size_t>(ResultColumn::RequiredHead)] = outcome.requiredHead;
  sized.cells[static_cast<std::size_t>(ResultColumn::Warnings)] =
      Joined(outcome.warnings, kWarningSeparator);
  return sized;
}

}  // namespace batch
