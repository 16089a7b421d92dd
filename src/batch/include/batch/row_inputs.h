#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/result_columns.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/inputs.h"
#include "sizing/number.h"
#include "sizing/sizing.h"

// What the sizing's and the check's rows share before and after the core: the reading of a row's
// cells into the core's inputs, each cell once, the refusals of what the table itself gets wrong,
// and a calculated row's status.
namespace batch {

// The status of a row with a workbook's cell that holds an error or a truth value.
std::string BadCell(const Record& row);

// The status of a row that does not fit a header of `count` columns, which is not calculated.
std::optional<std::string> WrongFieldCount(std::size_t count, const Record& row);

// The most characters a cell of a sheet holds.
inline constexpr std::size_t kMostCellCharacters = 32767;

// The status of a row with a field longer than a sheet's cell holds, naming its column from
// `names`: such a row is not calculated, whatever the output, so that a table gives the same
// statuses to CSV and to a workbook.
std::optional<std::string> OversizeCell(const std::vector<std::string>& names, const Record& row);

// A figure's text as the core reads it: without the blanks between its groups of three digits.
std::string FigureText(std::string_view text, char32_t decimal);

// The separators the core reads and writes a row's figures with.
sizing::Separators SeparatorsOf(char32_t decimal);

// Where a table gives one input's unit: a unit column, its figure's header cell, both or neither.
struct UnitSource {
  std::optional<std::size_t> column;
  sizing::Unit headerUnit = sizing::Unit::None;
  std::optional<std::size_t> headerCell;
  bool windows1251 = false;
  // The unit of a figure the table gives no unit for at all, if it has one (sizing::kInputs).
  std::optional<sizing::Unit> whenNoneGiven;
};

template <sizing::Calculated Calculation>
UnitSource UnitSourceOf(const Columns<Calculation>& columns, sizing::UnitList list) {
  const auto at = static_cast<std::size_t>(list);
  return {columns.units[at], columns.headerUnits[at], columns.headerUnitCells[at],
          columns.windows1251, sizing::RowOfList(list).unitWhenNoneGiven};
}

// The unit lists a row's units are read and checked in, the order its unit refusals come in.
inline constexpr std::array<sizing::UnitList, sizing::kUnitListCount> kRowUnitLists{
    sizing::UnitList::InPressure, sizing::UnitList::OutPressure, sizing::UnitList::HeatLoad,
    sizing::UnitList::PressureDrop};

// The unit of a row's input: its unit column's text, or where that is empty or missing the unit of
// its figure's header, or where the table gives neither the unit its input has then (the
// resistance's metres); Unit::None otherwise, which the core refuses as a unit not chosen.
sizing::Unit UnitInRow(const UnitSource& source, sizing::UnitList list, const Record& row);

// A row whose unit column names another unit than its figure's header, naming both; `unit` is the
// row's, as UnitInRow reads it.
std::optional<std::string> UnitConflict(const UnitSource& source, sizing::Unit unit,
                                        const std::vector<std::string>& names, const Record& row);
// A row whose unit column spells its unit in a way the unit table does not know, or in one that
// names no one unit («атм»), naming the column, the text and the units the input may have. Unit
// cells left empty, set to the lists' «Выберите величину» or naming a unit of another quantity
// are the core's to refuse, with the window's texts; so are those after the first refused unit,
// so that the refusals keep the window's order.
std::optional<std::string> UnknownUnit(const UnitSource& source, sizing::UnitList list,
                                       sizing::Unit unit, const std::vector<std::string>& names,
                                       const Record& row);
// A row where a column no rule places right after a figure holds a unit, naming the column.
std::optional<std::string> UnplacedUnit(const std::vector<std::size_t>& afterFigures,
                                        const std::vector<std::string>& names, const Record& row);

// A cell's figure as the core reads it from the cell's FigureText: nothing for a text that is no
// figure, infinity and not-a-number among them.
std::optional<sizing::Number> CellFigure(std::string_view text, char32_t decimal);

// A row's inputs, each of its cells read once, as the core's reading of texts reads them: the
// figures, which the writers keep too, whether each was given, the size, the units of the four
// lists and the separators.
template <sizing::Calculated Calculation>
sizing::FigureInputs ReadRowInputs(const Columns<Calculation>& columns, const Record& row,
                                   char32_t decimal) {
  sizing::FigureInputs inputs;
  inputs.separators = SeparatorsOf(decimal);
  for (const sizing::InputRow& input : sizing::kInputs) {
    const auto at = static_cast<std::size_t>(input.name);
    const std::optional<std::size_t> column = columns.figures[at];
    // A row too short to reach a column is refused for its length; its cells are read before.
    const std::string_view text =
        column && *column < row.fields.size() ? std::string_view(row.fields[*column]) : "";
    inputs.given[at] = sizing::TextGiven(text);
    if (input.kind == sizing::InputKind::SizeName) {
      inputs.size = sizing::SizeNamed(text);
    } else {
      inputs.figures[at] = sizing::ReadInput(input, FigureText(text, decimal), inputs.separators);
    }
  }
  for (const sizing::UnitList list : kRowUnitLists) {
    inputs.units[static_cast<std::size_t>(list)] =
        UnitInRow(UnitSourceOf(columns, list), list, row);
  }
  return inputs;
}

// A row's result as `cells` calculates it from the row's inputs, each cell read once, with the
// figures kept for the writers.
template <sizing::Calculated Calculation, typename Cells>
RowResult ResultOfRow(const Columns<Calculation>& columns, const Record& row, char32_t decimal,
                      const Cells& cells) {
  const sizing::FigureInputs inputs = ReadRowInputs(columns, row, decimal);
  RowResult result = cells(columns, row, inputs);
  result.inputFigures = inputs.figures;
  return result;
}

// Why a row is not calculated before the core reads its figures: a workbook's cell holds an
// error or a truth value, it does not fit the header, a unit column spells a unit no row of the
// unit table knows or names another unit than its figure's header, or a column no rule places
// right after a figure holds a unit, which would otherwise be dropped in silence.
template <sizing::Calculated Calculation>
std::optional<std::string> ColumnsRefusal(const Columns<Calculation>& columns, const Record& row,
                                          const sizing::FigureInputs& inputs) {
  if (!row.badCell.empty()) return BadCell(row);
  if (auto status = WrongFieldCount(columns.count, row)) return status;
  for (const sizing::UnitList list : kRowUnitLists) {
    const sizing::Unit unit = inputs.units[static_cast<std::size_t>(list)];
    if (unit != sizing::Unit::None) continue;
    if (auto status = UnknownUnit(UnitSourceOf(columns, list), list, unit, columns.names, row)) {
      return status;
    }
    break;
  }
  for (const sizing::UnitList list : kRowUnitLists) {
    const sizing::Unit unit = inputs.units[static_cast<std::size_t>(list)];
    if (auto status = UnitConflict(UnitSourceOf(columns, list), unit, columns.names, row)) {
      return status;
    }
  }
  return UnplacedUnit(columns.afterFigures, columns.names, row);
}

// A refusal's status: the window's message, then the column and text it is about, if any.
std::string RefusalStatus(const std::string& message, std::optional<std::size_t> column,
                          const std::vector<std::string>& names, const Record& row);

// The column of the input a refusal is about, if any: a text or a unit list.
template <sizing::Calculated Calculation>
std::optional<std::size_t> RefusedColumn(const sizing::RefusedInput& refused,
                                         const Columns<Calculation>& columns) {
  if (const auto* input = std::get_if<sizing::InputName>(&refused)) {
    return columns.figures[static_cast<std::size_t>(*input)];
  }
  if (const auto* list = std::get_if<sizing::UnitList>(&refused)) {
    return columns.units[static_cast<std::size_t>(*list)];
  }
  return std::nullopt;
}

// A calculated row's status: one of `done` when the calculation completed, the fault's message,
// or the refusal's status.
template <typename Outcome, sizing::Calculated Calculation>
std::string RowStatus(const Outcome& outcome, const Columns<Calculation>& columns,
                      const Record& row, const DoneStatuses& done) {
  if (outcome.Complete()) return std::string(done.Of(!outcome.warnings.empty(), columns.russian));
  if (outcome.stop == sizing::Stop::Fault) return outcome.stopMessage;
  return RefusalStatus(outcome.stopMessage, RefusedColumn(outcome.refused, columns), columns.names,
                       row);
}

// A row the core calculated: its status, whether it reached its verdict and whether it failed a
// check; the cells empty.
template <typename Outcome, sizing::Calculated Calculation>
RowResult CalculatedRow(std::span<const ResultColumnFormat> formats, const Outcome& outcome,
                        const Columns<Calculation>& columns, const Record& row,
                        const DoneStatuses& done) {
  RowResult calculated = EmptyRow(formats, RowStatus(outcome, columns, row, done));
  calculated.sized = outcome.Complete();
  calculated.checksFailed = calculated.sized && !outcome.warnings.empty();
  return calculated;
}

}  // namespace batch
