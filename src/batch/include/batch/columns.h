#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_reader.h"
#include "sizing/check_installed.h"
#include "sizing/sizing.h"

namespace batch {

// Where a calculation's inputs stand in the rows of a table, as its header names them.
template <std::size_t FieldCount>
struct Columns {
  std::size_t count = 0;                          // fields a row must have: every column
  std::array<std::size_t, FieldCount> figures{};  // the texts, in the calculation's order
  // In the order of sizing::UnitList; empty for a unit the calculation does not read, and for the
  // resistance unit, which then is metres.
  std::array<std::optional<std::size_t>, sizing::kUnitListCount> units{};
};

// The sizing's, with its texts in the order of sizing::Edit.
using InputColumns = Columns<sizing::kEditCount>;

// Finds the columns by name, in any letter case and order: p_in, p_in_unit, p_out, p_out_unit,
// t_supply, t_return, load, load_unit, resistance and, optionally, resistance_unit and name;
// p_unit stands for both pressure units when neither has a column. Other columns are the user's
// and are only carried along. Throws InputError, with the header's line, naming every missing
// column, or a sizing column named twice.
InputColumns FindInputColumns(const Record& header);

// The check calculation's, with its texts in the order of sizing::CheckField.
using CheckColumns = Columns<sizing::kCheckFieldCount>;

// As FindInputColumns, with size and nozzle_mm in place of load and load_unit.
CheckColumns FindCheckColumns(const Record& header);

}  // namespace batch
