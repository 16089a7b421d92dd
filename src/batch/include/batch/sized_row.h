#pragma once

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
#include "sizing/units.h"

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
  Warnings,
};

inline constexpr std::size_t kResultColumnCount = 9;

enum class CellKind { Text, Figure };

struct ResultColumnFormat {
  std::string_view name;
  CellKind kind;
};

inline constexpr std::array<ResultColumnFormat, kResultColumnCount> kResultColumns{{
    {"status", CellKind::Text},
    {"flow_t_h", CellKind::Figure},
    {"mixing", CellKind::Figure},
    {"head_m", CellKind::Figure},
    {"throat_mm", CellKind::Figure},
    {"nozzle_mm", CellKind::Figure},
    {"size", CellKind::Text},
    {"required_head_m", CellKind::Figure},
    {"warnings", CellKind::Text},
}};

// The status of a row that reached its verdict.
inline constexpr std::string_view kSizedStatus = "ok";

// A text, or a figure that is empty when the run did not reach it.
using ResultCell = std::variant<std::string, std::optional<sizing::Number>>;

struct SizedRow {
  bool sized = false;  // the row reached its verdict; otherwise the status says why not
  std::array<ResultCell, kResultColumnCount> cells;

  const ResultCell& Cell(ResultColumn column) const {
    return cells[static_cast<std::size_t>(column)];
  }
};

// The pieces of a result row that the sizing's and the check's rows share.

// Every cell of the given columns empty, of its column's kind, and the status.
SizedRow EmptyRow(std::span<const ResultColumnFormat> columns, std::string status);

// The status of a row whose field count differs from the header's, which is not calculated.
std::optional<std::string> WrongFieldCount(std::size_t count, const Record& row);

// The unit a row gives in the column, if the table has one; otherwise the only resistance unit.
sizing::Unit UnitInRow(const std::optional<std::size_t>& column, sizing::UnitList list,
                       const Record& row);

// The failed checks' texts in one cell.
std::string JoinedWarnings(const std::vector<std::string>& warnings);

// Sizes one row of the table with the core, as the window would size the same texts and units.
// Numbers are read with `decimal` and a space as the thousands separator. A row whose field count
// differs from the header's is not sized: its status names its line.
SizedRow SizeRow(const InputColumns& columns, const Record& row, char32_t decimal);

}  // namespace batch
