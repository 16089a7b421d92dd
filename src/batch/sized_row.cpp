/*
 * Sizes an elevator from one table row, either as result cells (SizeRow) or as the content of a
 * calculation sheet (SizedSheet). Both refuse a row through ColumnsRefusal before they call
 * SizeElevator, and both start from the row alone, so a sheet is calculated anew and not taken
 * from the cells. The enumerators of ResultColumn serve as indexes into the cells, which ties
 * their values to the order of the columns.
 */
#include "batch/sized_row.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "sizing/catalogue.h"
#include "sizing/sizing.h"

namespace batch {
namespace {

using sizing::SizingFigures;

// The figures of the outcome in the result columns.
constexpr std::array<std::pair<ResultColumn, std::optional<sizing::Number> SizingFigures::*>, 5>
    kFigureCells{{
        {ResultColumn::WaterFlow, &SizingFigures::WaterFlow},
        {ResultColumn::Mixing, &SizingFigures::MixingCoefficient},
        {ResultColumn::Head, &SizingFigures::AvailableHead},
        {ResultColumn::Throat, &SizingFigures::ThroatDiameter},
        {ResultColumn::Nozzle, &SizingFigures::NozzleDiameter},
    }};

// Gives an empty text both for a column the table lacks and for a row too short to reach it, so
// callers need not check the row's length.
std::string CellText(const Record& row, std::optional<std::size_t> column) {
  return column && *column < row.fields.size() ? row.fields[*column] : std::string();
}

std::string SizeName(std::int32_t fittingSizes) {
  const sizing::TElevator* const size = sizing::ChosenSize(fittingSizes);
  return size == nullptr ? std::string() : std::string(size->Name);
}

// The elevator to install, in its own columns.
void InstalledCells(const sizing::InstalledElevator& installed, RowResult& sized) {
  // The figures are optional numbers assigned as they are, so one without a value does not stop
  // the others from being filled in.
  sized.cells[static_cast<std::size_t>(ResultColumn::InstallSize)] = std::string(installed.size);
  const std::array<std::pair<ResultColumn, std::optional<sizing::Number>>, 6> figures{{
      {ResultColumn::InstallThroat, installed.throatDiameter},
      {ResultColumn::InstallNozzle, installed.nozzleDiameter},
      {ResultColumn::InstallWaterFlow, installed.waterFlow},
      {ResultColumn::InstallMixing, installed.mixingCoefficient},
      {ResultColumn::InstallMixedTemperature, installed.mixedTemperature},
      {ResultColumn::InstallHeatOutput, installed.heatOutput},
  }};
  for (const auto& [column, figure] : figures)
    sized.cells[static_cast<std::size_t>(column)] = figure;
}

RowResult SizedCells(const InputColumns& columns, const Record& row,
                     const sizing::FigureInputs& inputs) {
  // A refused row still gets a result, one built for the same kResultColumns but carrying the
  // reason as its status; sizing is not run for it.
  if (auto status = ColumnsRefusal(columns, row, inputs)) {
    return EmptyRow(kResultColumns, std::move(*status));
  }
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  // This lays out the row that the assignments below fill by index, so it has to come before them.
  RowResult sized = CalculatedRow(kResultColumns, outcome, columns, row, kSizedStatuses);
  for (const auto& [column, figure] : kFigureCells) {
    sized.cells[static_cast<std::size_t>(column)] = outcome.figures.*figure;
  }
  sized.cells[static_cast<std::size_t>(ResultColumn::Size)] = SizeName(outcome.fittingSizes);
  sized.cells[static_cast<std::size_t>(ResultColumn::RequiredHead)] = outcome.requiredHead;
  // The installed elevator and the orifice are optional parts of an outcome; without them their
  // cells stay as CalculatedRow left them.
  if (outcome.Installed()) InstalledCells(*outcome.Installed(), sized);
  if (outcome.orifice) OrificeCells(*outcome.orifice, sized.cells, kSizedOrificeColumns);
  sized.cells[static_cast<std::size_t>(ResultColumn::Warnings)] = JoinedWarnings(outcome.warnings);
  return sized;
}

}  // namespace

RowResult SizeRow(const InputColumns& columns, const Record& row, char32_t decimal) {
  return ResultOfRow(columns, row, decimal, SizedCells);
}

std::optional<report::SheetContent> SizedSheet(const InputColumns& columns, const Record& row,
                                               char32_t decimal, const std::string& dateLine) {
  const sizing::FigureInputs figures = ReadRowInputs(columns, row, decimal);
  if (ColumnsRefusal(columns, row, figures)) return std::nullopt;
  const sizing::SizingOutcome outcome = sizing::SizeElevator(figures);
  // An incomplete outcome gets no sheet, though SizedCells still returns a row for it.
  if (!outcome.Complete()) return std::nullopt;
  sizing::CalculationInputs typed;
  // The cast to the base makes this assign only the common inputs; the texts are filled separately
  // below.
  static_cast<sizing::CommonInputs&>(typed) = figures;
  for (std::size_t input = 0; input < typed.texts.size(); ++input) {
    // The sheet shows the cell as it was typed, not the number read from it. The same index
    // addresses typed.texts and columns.figures, so the two must keep one order.
    typed.texts[input] = CellText(row, columns.figures[input]);
  }
  report::UnitTexts units;
  for (std::size_t list = 0; list < units.size(); ++list) {
    // The position in units doubles as the UnitList value, so both must follow the same order.
    units[list] = sizing::UnitName(static_cast<sizing::UnitList>(list), figures.units[list]);
  }
  report::SheetContent content = report::SizingSheet(typed, units, dateLine);
  // SheetsWriter names the workbook's sheet after this text; it is empty when the table has no
  // name column.
  content.object = CellText(row, columns.name);
  report::AddSizingOutcome(content, outcome, typed);
  return content;
}

}  // namespace batch
