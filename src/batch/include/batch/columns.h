#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_reader.h"
#include "sizing/inputs.h"
#include "sizing/sizing.h"

namespace batch {

// Where a calculation's inputs stand in the rows of a table, as its header names them.
template <sizing::Calculated Calculation>
struct Columns {
  // Fields a row must have: the header's columns up to its last named one. Empty cells after it,
  // as spreadsheets leave them, are no columns.
  std::size_t count = 0;
  // The inputs' texts, in the order of sizing::InputName; empty for an input the calculation does
  // not read and for an optional one the table does not give.
  std::array<std::optional<std::size_t>, sizing::kInputCount> figures{};
  // In the order of sizing::UnitList; empty for a unit the header gives with its figure, for the
  // resistance unit, which then is metres, and for a unit the calculation does not read.
  std::array<std::optional<std::size_t>, sizing::kUnitListCount> units{};
  // A unit written in its figure's header cell («P1, кгс/см2»), by the same order, and that cell.
  std::array<sizing::Unit, sizing::kUnitListCount> headerUnits{};
  std::array<std::optional<std::size_t>, sizing::kUnitListCount> headerUnitCells{};
  // Columns that no rule places, copied through as they are.
  std::vector<std::size_t> copied;
  // Of those, the unit columns of figures the calculation does not read («Qгвс; Ед.»), and the
  // columns right after one of the calculation's figures, where a unit may be misplaced.
  std::vector<std::size_t> copiedUnits;
  std::vector<std::size_t> afterFigures;
  // The substation's name, which tells the rows apart: the name's column, or where the table has
  // none its address's. The address, where the table gives both.
  std::optional<std::size_t> name;
  std::optional<std::size_t> address;
  std::vector<std::string> names;  // the header's cells as written, for the rows' statuses
  bool russian = false;            // the header names its columns in Russian
  // The table came as Windows-1251, where a spreadsheet writes the ² it lacks as '?'.
  bool windows1251 = false;
};

using InputColumns = Columns<sizing::Calculated::Sizing>;
using CheckColumns = Columns<sizing::Calculated::Check>;

// Finds the columns by name, in any letter case and order: the English names p_in, p_in_unit,
// p_out, p_out_unit, t_supply, t_return, load, load_unit, resistance and, optionally,
// resistance_unit, t_mixed_design, name and address (p_unit stands for both pressure units when
// neither has a column), or the Russian ones of HeaderNamesHelp(), exact or by its rules («τ1»,
// «Qот», «Давление в подающем трубопроводе», «Ед. давления»). A figure's unit may instead stand in
// its header cell after a comma or in brackets («P1, кгс/см2», «Сопротивление (м)»), or in a unit
// column right after it («Ед.», «Ед. изм.», «Единица»...). Other columns are the user's and are
// only carried along, a unit column after one of them with it. Throws InputError, with the
// header's line, naming every missing column and the columns found, a sizing column named twice,
// a name that could mean two inputs, a unit column that follows a column that takes no unit, or a
// unit in a header cell that is none of its figure's.
InputColumns FindInputColumns(const Record& header, bool windows1251 = false);

// As FindInputColumns, with size and nozzle_mm («Типоразмер», «Диаметр сопла, мм»), and with load
// optional: the design load whose nozzle the check gives, which then needs its unit.
CheckColumns FindCheckColumns(const Record& header, bool windows1251 = false);

// One input a header may name: the Russian name messages give it, and every name it may have, as
// compared (lower case, ё as е, single blanks).
struct AcceptedColumn {
  std::string_view russianName;
  std::vector<std::string_view> names;
  bool onlyChecked;  // read by the check of installed elevators alone
};

// Every input a header may name, in the order of HeaderNamesHelp(), for the page's list.
std::vector<AcceptedColumn> AcceptedColumns();

// The names a header may give each column, for --help and the README.
std::string HeaderNamesHelp();

}  // namespace batch
