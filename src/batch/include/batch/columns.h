#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_reader.h"
#include "sizing/sizing.h"

namespace batch {

// Where the sizing's inputs stand in the rows of a table, as its header names them.
struct InputColumns {
  std::size_t count = 0;  // fields a row must have: every column of the header
  std::array<std::size_t, sizing::kEditCount> figures{};  // in the order of sizing::Edit
  // In the order of sizing::UnitList; empty only for the resistance unit, which then is metres.
  std::array<std::optional<std::size_t>, sizing::kUnitListCount> units{};
};

// Finds the columns by name, in any letter case and order: p_in, p_in_unit, p_out, p_out_unit,
// t_supply, t_return, load, load_unit, resistance and, optionally, resistance_unit and name;
// p_unit stands for both pressure units when neither has a column. Other columns are the user's
// and are only carried along. Throws InputError, with the header's line, naming every missing
// column, or a sizing column named twice.
InputColumns FindInputColumns(const Record& header);

}  // namespace batch
