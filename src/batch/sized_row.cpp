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
    inputs.units[list] = UnitInRow(columns.units[list], static_cast<sizing::UnitList>(list), row);
  }
  inputs.separators = {decimal, U' '};
  return inputs;
}

std::string SizeName(std::int32_t sizeIndex) {
  if (sizeIndex <= 0) return {};
  return std::string(sizing::SizeCatalogue[static_cast<std::size_t>(sizeIndex - 1)].Name);
}

}  // namespace

SizedRow EmptyRow(std::span<const ResultColumnFormat> columns, std::string status) {
  SizedRow row;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    if (columns[column].kind == CellKind::Figure) {
      row.cells[column] = std::optional<sizing::Number>();
    }
  }
  row.cells[static_cast<std::size_t>(ResultColumn::Status)] = std::move(status);
  return row;
}

std::optional<std::string> WrongFieldCount(std::size_t count, const Record& row) {
  if (row.fields.size() == count) return std::nullopt;
  return "line " + std::to_string(row.line) + ": " + std::to_string(row.fields.size()) +
         " fields where the header has " + std::to_string(count);
}

sizing::Unit UnitInRow(const std::optional<std::size_t>& column, sizing::UnitList list,
                       const Record& row) {
  return column ? UnitNamed(list, row.fields[*column]) : kOnlyResistanceUnit;
}

std::string JoinedWarnings(const std::vector<std::string>& warnings) {
  return Joined(warnings, kWarningSeparator);
}

SizedRow SizeRow(const InputColumns& columns, const Record& row, char32_t decimal) {
  if (auto status = WrongFieldCount(columns.count, row)) {
    return EmptyRow(kResultColumns, std::move(*status));
  }
  sizing::SizingOutcome outcome = sizing::SizeElevator(Inputs(columns, row, decimal));
  SizedRow sized = EmptyRow(kResultColumns,
                            outcome.Complete() ? std::string(kSizedStatus) : outcome.stopMessage);
  sized.sized = outcome.Complete();
  for (const auto& [column, figure] : kFigureCells) {
    sized.cells[static_cast<std::size_t>(column)] = outcome.figures.*figure;
  }
  sized.cells[static_cast<std::size_t>(ResultColumn::Size)] = SizeName(outcome.sizeIndex);
  sized.cells[static_cast<std::size_t>(ResultColumn::RequiredHead)] = outcome.requiredHead;
  sized.cells[static_cast<std::size_t>(ResultColumn::Warnings)] = JoinedWarnings(outcome.warnings);
  return sized;
}

}  // namespace batch
