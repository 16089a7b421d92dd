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
#include "sizing/number.h"
#include "sizing/sizing.h"

// What the sizing's and the check's rows share: the result columns, a row's result, and the
// reading of a row's cells into the core's inputs, each cell once.
namespace batch {

// The columns added after the input's own, in this order.
enum class ResultColumn {
  Status,
  WaterFlow,
  Mixing,
  Head,
  Throat,
  Nozzle,
  Size,
  RequiredHead,
  InstallThroat,
  InstallNozzle,
  InstallWaterFlow,
  InstallMixing,
  InstallMixedTemperature,
  InstallHeatOutput,
  Warnings,
};

inline constexpr std::size_t kResultColumnCount = 15;

// A figure is written with two decimals; a diameter to bore with the one a drawing gives it.
enum class CellKind { Text, Figure, Tenths };

// A result figure's text as the outputs write it, with the decimals of its kind.
std::string FormattedFigure(sizing::Number figure, CellKind kind, sizing::Separators separators);

// A result column's title follows the language of the input's header.
struct ResultColumnFormat {
  std::string_view name;
  std::string_view russianName;
  CellKind kind;

  std::string_view Title(bool russian) const { return russian ? russianName : name; }
};

inline constexpr std::array<ResultColumnFormat, kResultColumnCount> kResultColumns{{
    {"status", "Статус", CellKind::Text},
    {"flow_t_h", "Расход сетевой воды, т/ч", CellKind::Figure},
    {"mixing", "Коэффициент смешения", CellKind::Figure},
    {"head_m", "Располагаемый перепад, м", CellKind::Figure},
    {"throat_mm", "Диаметр горловины, мм", CellKind::Figure},
    {"nozzle_mm", "Диаметр сопла, мм", CellKind::Figure},
    {"size", "Типоразмер", CellKind::Text},
    {"required_head_m", "Необходимый перепад, м", CellKind::Figure},
    {"install_throat_mm", "К установке: диаметр горловины, мм", CellKind::Figure},
    {"install_nozzle_mm", "К установке: диаметр сопла к расточке, мм", CellKind::Tenths},
    {"install_flow_t_h", "К установке: расход сетевой воды через сопло, т/ч", CellKind::Figure},
    {"install_mixing", "К установке: коэффициент смешения", CellKind::Figure},
    {"install_t_mixed", "К установке: температура после элеватора, °C", CellKind::Figure},
    {"install_heat_gcal_h", "К установке: тепловая мощность, Гкал/ч", CellKind::Figure},
    {"warnings", "Замечания", CellKind::Text},
}};

// The status of a row that reached its verdict, by whether a design check failed, in the
// header's language.
struct DoneStatuses {
  std::string_view passed;
  std::string_view russianPassed;
  std::string_view failed;
  std::string_view russianFailed;

  std::string_view Of(bool checksFailed, bool russian) const {
    if (checksFailed) return russian ? russianFailed : failed;
    return russian ? russianPassed : passed;
  }
};

inline constexpr DoneStatuses kSizedStatuses{"ok", "подобран", "checks_failed",
                                             "не проходит проверку"};
inline constexpr DoneStatuses kCheckedStatuses{"ok", "проверен", "checks_failed",
                                               "не проходит проверку"};

// The most input texts a row's calculation reads: the check's eight or the sizing's six.
inline constexpr std::size_t kMostInputFigures =
    std::max(sizing::kInputCount, sizing::kCheckFieldCount);

// A text, or a figure that is empty when the run did not reach it.
using ResultCell = std::variant<std::string, std::optional<sizing::Number>>;

struct RowResult {
  bool sized = false;         // the row reached its verdict; otherwise the status says why not
  bool checksFailed = false;  // it did, and a design check failed
  std::array<ResultCell, kResultColumnCount> cells;
  // The input figures as numbers, where their texts read as numbers, in the order of the
  // calculation's texts (sizing::InputName or sizing::CheckField): read while calculating, so that
  // a workbook's writer, the one stage that runs row after row, need not.
  std::array<std::optional<sizing::Number>, kMostInputFigures> inputFigures;

  const ResultCell& Cell(ResultColumn column) const {
    return cells[static_cast<std::size_t>(column)];
  }
};

// Every cell of the given columns empty, of its column's kind, and the status.
RowResult EmptyRow(std::span<const ResultColumnFormat> columns, std::string status);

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
};

template <std::size_t FieldCount>
UnitSource UnitSourceOf(const Columns<FieldCount>& columns, sizing::UnitList list) {
  const auto at = static_cast<std::size_t>(list);
  return {columns.units[at], columns.headerUnits[at], columns.headerUnitCells[at],
          columns.windows1251};
}

// The unit lists a row's units are read and checked in, the order its unit refusals come in.
inline constexpr std::array<sizing::UnitList, sizing::kUnitListCount> kRowUnitLists{
    sizing::UnitList::InPressure, sizing::UnitList::OutPressure, sizing::UnitList::HeatLoad,
    sizing::UnitList::PressureDrop};

// The unit of a row's input: its unit column's text, or where that is empty or missing the unit of
// its figure's header, or where neither is given the only resistance unit.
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

// The row's design mixed-water temperature: its column's figure, or the default where the table
// has no such column or the row leaves it empty; nothing for a text that is no figure.
std::optional<sizing::Number> MixedTemperatureInRow(std::optional<std::size_t> column,
                                                    const Record& row, char32_t decimal);

// A row's inputs, each of its cells read once: the calculation's input figures, which the writers
// keep too, the units of the four lists and the design mixed-water temperature.
struct RowInputs {
  std::array<std::optional<sizing::Number>, kMostInputFigures> figures;
  std::array<sizing::Unit, sizing::kUnitListCount> units{};  // in the order of UnitList
  std::optional<sizing::Number> mixedTemperature;
};

template <std::size_t FieldCount>
RowInputs ReadRowInputs(const Columns<FieldCount>& columns, const Record& row, char32_t decimal) {
  static_assert(FieldCount <= kMostInputFigures);
  RowInputs inputs;
  for (std::size_t field = 0; field < FieldCount; ++field) {
    const std::optional<std::size_t> column = columns.figures[field];
    if (column && *column < row.fields.size()) {
      inputs.figures[field] = CellFigure(row.fields[*column], decimal);
    }
  }
  for (const sizing::UnitList list : kRowUnitLists) {
    inputs.units[static_cast<std::size_t>(list)] =
        UnitInRow(UnitSourceOf(columns, list), list, row);
  }
  inputs.mixedTemperature = MixedTemperatureInRow(columns.mixedTemperature, row, decimal);
  return inputs;
}

// A row's result as `cells` calculates it from the row's inputs, each cell read once, with the
// figures kept for the writers.
template <std::size_t FieldCount, typename Cells>
RowResult ResultOfRow(const Columns<FieldCount>& columns, const Record& row, char32_t decimal,
                      const Cells& cells) {
  const RowInputs inputs = ReadRowInputs(columns, row, decimal);
  RowResult result = cells(columns, row, inputs, decimal);
  result.inputFigures = inputs.figures;
  return result;
}

// A row whose design mixed-water temperature is no figure: the window's refusal of such a text,
// naming the column. The core takes the temperature as a number, so the table's text is read here.
std::optional<std::string> MixedTemperatureRefusal(const RowInputs& inputs,
                                                   std::optional<std::size_t> column,
                                                   const std::vector<std::string>& names,
                                                   const Record& row, char32_t decimal);

// Why a row is not calculated before the core reads its figures: a workbook's cell holds an
// error or a truth value, it does not fit the header, a unit column names another unit than its
// figure's header, a column no rule places holds a unit, which would otherwise be dropped in
// silence, or its design mixed-water temperature is no figure.
template <std::size_t FieldCount>
std::optional<std::string> ColumnsRefusal(const Columns<FieldCount>& columns, const Record& row,
                                          const RowInputs& inputs, char32_t decimal) {
  if (!row.badCell.empty()) return "В ячейке не число и не текст: " + row.badCell;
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
  if (auto status = UnplacedUnit(columns.afterFigures, columns.names, row)) return status;
  return MixedTemperatureRefusal(inputs, columns.mixedTemperature, columns.names, row, decimal);
}

// What the core reads of a row besides its figures, for a row that ColumnsRefusal lets through.
void ReadCommonInputs(const RowInputs& read, char32_t decimal, sizing::CommonInputs& inputs);

// A refusal's status: the window's message, then the column and text it is about, if any.
std::string RefusalStatus(const std::string& message, std::optional<std::size_t> column,
                          const std::vector<std::string>& names, const Record& row);

// The column of the input a refusal is about, if any: a text, of Field's order, or a unit list.
template <typename Field, std::size_t FieldCount>
std::optional<std::size_t> RefusedColumn(
    const std::variant<std::monostate, Field, sizing::UnitList>& refused,
    const Columns<FieldCount>& columns) {
  if (const auto* field = std::get_if<Field>(&refused)) {
    return columns.figures[static_cast<std::size_t>(*field)];
  }
  if (const auto* list = std::get_if<sizing::UnitList>(&refused)) {
    return columns.units[static_cast<std::size_t>(*list)];
  }
  return std::nullopt;
}

// A calculated row's status: one of `done` when the calculation completed, the fault's message,
// or the refusal's status.
template <typename Outcome, std::size_t FieldCount>
std::string RowStatus(const Outcome& outcome, const Columns<FieldCount>& columns, const Record& row,
                      const DoneStatuses& done) {
  if (outcome.Complete()) return std::string(done.Of(!outcome.warnings.empty(), columns.russian));
  if (outcome.stop == sizing::Stop::Fault) return outcome.stopMessage;
  return RefusalStatus(outcome.stopMessage, RefusedColumn(outcome.refused, columns), columns.names,
                       row);
}

// A row the core calculated: its status, whether it reached its verdict and whether it failed a
// check; the cells empty.
template <typename Outcome, std::size_t FieldCount>
RowResult CalculatedRow(std::span<const ResultColumnFormat> formats, const Outcome& outcome,
                        const Columns<FieldCount>& columns, const Record& row,
                        const DoneStatuses& done) {
  RowResult calculated = EmptyRow(formats, RowStatus(outcome, columns, row, done));
  calculated.sized = outcome.Complete();
  calculated.checksFailed = calculated.sized && !outcome.warnings.empty();
  return calculated;
}

// The failed checks' texts in one cell.
std::string JoinedWarnings(const std::vector<std::string>& warnings);

}  // namespace batch
