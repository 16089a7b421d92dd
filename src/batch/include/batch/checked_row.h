#pragma once

#include <array>
#include <cstddef>

#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/sized_row.h"

// The rows of --check: an installed elevator of a known size and nozzle, checked with the core.
namespace batch {

// The columns added after the input's own, in this order; a check row's cells take the first
// places of a SizedRow's, the status first like a sizing's.
enum class CheckColumn {
  Status,
  Head,
  WaterFlow,
  Mixing,
  MixedTemperature,
  HeatOutput,
  RequiredHead,
  Warnings,
};

inline constexpr std::size_t kCheckColumnCount = 8;
static_assert(kCheckColumnCount <= kResultColumnCount, "a check row fits a sized row's cells");

inline constexpr std::array<ResultColumnFormat, kCheckColumnCount> kCheckColumns{{
    {"status", CellKind::Text},
    {"head_m", CellKind::Figure},
    {"flow_t_h", CellKind::Figure},
    {"mixing", CellKind::Figure},
    {"t_mixed", CellKind::Figure},
    {"heat_gcal_h", CellKind::Figure},
    {"required_head_m", CellKind::Figure},
    {"warnings", CellKind::Text},
}};

// Checks one row of the table, its numbers read with `decimal` and a space as the thousands
// separator. The status of a complete check is kSizedStatus; a row whose field count differs from
// the header's is not checked, and its status names its line.
SizedRow CheckRow(const CheckColumns& columns, const Record& row, char32_t decimal);

}  // namespace batch
