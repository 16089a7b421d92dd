/*
 * Describes the result columns of sizing and check runs and fills a row's cells to match them.
 * Positions carry the meaning: the check table picks its shared entries out of kResultColumns by
 * ResultColumn, and EmptyRow uses the same enumeration to place the status. OrificeCells takes its
 * positions from the caller instead, so it is not tied to one table's layout. FormattedFigure
 * turns a number into text according to a column's kind.
 */
#include "batch/result_columns.h"

#include <utility>

#include "batch/text.h"

namespace batch {
namespace {

constexpr std::string_view kWarningSeparator = "; ";

}  // namespace

std::string FormattedFigure(sizing::Number figure, CellKind kind, sizing::Separators separators) {
  switch (kind) {
    case CellKind::Tenths:
      return sizing::FormatTenths(figure, separators);
    case CellKind::Count:
      // The cast drops any fraction, so 2 becomes "2", without the separators the other kinds use.
      return std::to_string(static_cast<long long>(static_cast<double>(figure)));
    // No figure belongs in a text column, but a call with that kind still gets two decimals, like
    // Figure.
    case CellKind::Text:
    case CellKind::Figure:
      break;
  }
  return sizing::FormatFixed2(figure, separators);
}

// An entry's index must equal its ResultColumn value; moving one alone would put figures under
// another heading. An extra entry fails to compile, but a missing one leaves a blank entry at the
// end.
const std::array<ResultColumnFormat, kResultColumnCount> kResultColumns{{
    {"status", "Статус", CellKind::Text},
    {"flow_t_h", "Расход сетевой воды, т/ч", CellKind::Figure},
    {"mixing", "Коэффициент смешения", CellKind::Figure},
    {"head_m", "Располагаемый перепад, м", CellKind::Figure},
    {"throat_mm", "Диаметр горловины, мм", CellKind::Figure},
    {"nozzle_mm", "Диаметр сопла, мм", CellKind::Figure},
    {"size", "Типоразмер", CellKind::Text},
    {"required_head_m", "Необходимый перепад, м", CellKind::Figure},
    {"install_size", "К установке: типоразмер", CellKind::Text},
    {"install_throat_mm", "К установке: диаметр горловины, мм", CellKind::Figure},
    {"install_nozzle_mm", "К установке: диаметр сопла к расточке, мм", CellKind::Tenths},
    {"install_flow_t_h", "К установке: расход сетевой воды через сопло, т/ч", CellKind::Figure},
    {"install_mixing", "К установке: коэффициент смешения", CellKind::Figure},
    {"install_t_mixed", "К установке: температура после элеватора, °C", CellKind::Figure},
    {"install_heat_gcal_h", "К установке: тепловая мощность, Гкал/ч", CellKind::Figure},
    {"orifice_count", "К установке: дроссельных шайб", CellKind::Count},
    {"orifice_mm", "К установке: диаметр дроссельной шайбы, мм", CellKind::Tenths},
    {"orifice_head_m", "К установке: гасит каждая шайба, м", CellKind::Figure},
    {"unburnt_head_m", "К установке: не погашено шайбами, м", CellKind::Figure},
    {"warnings", "Замечания", CellKind::Text},
}};

// Shared columns are copied, so their names and kinds cannot drift from the sizing table's. The
// copying relies on kResultColumns being defined earlier in the same source. Status has to keep
// the same position in both tables, because EmptyRow writes it there whichever table it is given.
const std::array<ResultColumnFormat, kCheckResultColumnCount> kCheckResultColumns{{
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

const DoneStatuses kSizedStatuses{"ok", "подобран", "checks_failed", "не проходит проверку"};
const DoneStatuses kCheckedStatuses{"ok", "проверен", "checks_failed", "не проходит проверку"};

RowResult EmptyRow(std::span<const ResultColumnFormat> columns, std::string status) {
  RowResult row;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    if (columns[column].kind != CellKind::Text) {
      // An empty optional marks the cell as a number with no value; text cells keep their default.
      row.cells[column] = std::optional<sizing::Number>();
    }
  }
  row.cells[static_cast<std::size_t>(ResultColumn::Status)] = std::move(status);
  return row;
}

std::string JoinedWarnings(const std::vector<std::string>& warnings) {
  return Joined(warnings, kWarningSeparator);
}

void OrificeCells(const sizing::Orifice& orifice, std::array<ResultCell, kResultColumnCount>& cells,
                  OrificeColumns columns) {
  // The indexes are used unchecked, so each must be below kResultColumnCount.
  cells[columns.count] = std::optional<sizing::Number>(orifice.count);
  cells[columns.bore] = std::optional<sizing::Number>(orifice.bore);
  cells[columns.headEach] = std::optional<sizing::Number>(orifice.headEach);
  cells[columns.unburntHead] = orifice.unburntHead;
}

}  // namespace batch
