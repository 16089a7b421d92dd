#pragma once

#include <array>
#include <cstddef>

#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/row_calculation.h"

// The rows of --check: an installed elevator of a known size and nozzle, checked with the core.
namespace batch {

// The columns added after the input's own, in this order; a check row's cells take the first
// places of a RowResult's, the status first like a sizing's.
enum class CheckColumn {
  Status,
  Head,
  WaterFlow,
  Mixing,
  MixedTemperature,
  HeatOutput,
  NozzleForLoad,
  OrificeCount,
  OrificeBore,
  OrificeHead,
  UnburntHead,
  RequiredHead,
  Warnings,
};

inline constexpr std::size_t kCheckColumnCount = 13;
static_assert(kCheckColumnCount <= kResultColumnCount, "a check row fits a sized row's cells");

inline constexpr std::array<ResultColumnFormat, kCheckColumnCount> kCheckColumns{{
    kResultColumns[static_cast<std::size_t>(ResultColumn::Status)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::Head)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::WaterFlow)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::Mixing)],
    {"t_mixed", "Температура после элеватора, °C", CellKind::Figure},
    {"heat_gcal_h", "Тепловая мощность, Гкал/ч", CellKind::Figure},
    {"nozzle_for_load_mm", "Диаметр сопла для расчетной нагрузки, мм", CellKind::Figure},
    kResultColumns[static_cast<std::size_t>(ResultColumn::OrificeCount)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::OrificeBore)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::OrificeHead)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::UnburntHead)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::RequiredHead)],
    kResultColumns[static_cast<std::size_t>(ResultColumn::Warnings)],
}};

inline constexpr OrificeColumns kCheckedOrificeColumns{
    static_cast<std::size_t>(CheckColumn::OrificeCount),
    static_cast<std::size_t>(CheckColumn::OrificeBore),
    static_cast<std::size_t>(CheckColumn::OrificeHead),
    static_cast<std::size_t>(CheckColumn::UnburntHead)};

// Checks one row of the table, its figures read as SizeRow reads them. The status of a complete
// check is one of kCheckedStatuses, of a refusal the core's message with the column and text it is
// about; a row that does not fit the header is not checked, and its status names its line.
RowResult CheckRow(const CheckColumns& columns, const Record& row, char32_t decimal);

}  // namespace batch
