#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sizing/inputs.h"
#include "sizing/number.h"
#include "sizing/sizing.h"

// What a calculated row gives: the result columns a sized and a checked row add to the table's
// own, their titles and kinds, the statuses of a row that reached its verdict, and a row's result.
// The titles and statuses are written in result_columns.cpp.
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
  InstallSize,
  InstallThroat,
  InstallNozzle,
  InstallWaterFlow,
  InstallMixing,
  InstallMixedTemperature,
  InstallHeatOutput,
  OrificeCount,
  OrificeBore,
  OrificeHead,
  UnburntHead,
  Warnings,
};

inline constexpr std::size_t kResultColumnCount = 20;

// A figure is written with two decimals; a diameter to bore with the one a drawing gives it; a
// count as a whole number.
enum class CellKind { Text, Figure, Tenths, Count };

// A result figure's text as the outputs write it, with the decimals of its kind.
std::string FormattedFigure(sizing::Number figure, CellKind kind, sizing::Separators separators);

// A result column's title follows the language of the input's header.
struct ResultColumnFormat {
  std::string_view name;
  std::string_view russianName;
  CellKind kind;

  std::string_view Title(bool russian) const { return russian ? russianName : name; }
};

extern const std::array<ResultColumnFormat, kResultColumnCount> kResultColumns;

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

extern const DoneStatuses kSizedStatuses;
extern const DoneStatuses kCheckedStatuses;

// A text, or a figure that is empty when the run did not reach it.
using ResultCell = std::variant<std::string, std::optional<sizing::Number>>;

struct RowResult {
  bool sized = false;         // the row reached its verdict; otherwise the status says why not
  bool checksFailed = false;  // it did, and a design check failed
  std::array<ResultCell, kResultColumnCount> cells;
  // The input figures as numbers, where their texts read as numbers, in the order of
  // sizing::InputName: read while calculating, so that a workbook's writer, the one stage that
  // runs row after row, need not.
  std::array<std::optional<sizing::Number>, sizing::kInputCount> inputFigures;

  const ResultCell& Cell(ResultColumn column) const {
    return cells[static_cast<std::size_t>(column)];
  }
};

// Every cell of the given columns empty, of its column's kind, and the status.
RowResult EmptyRow(std::span<const ResultColumnFormat> columns, std::string status);

// The columns added after the input's own, in this order; a check row's cells take the first
// places of a RowResult's, the status first like a sizing's.
enum class CheckResultColumn {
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

inline constexpr std::size_t kCheckResultColumnCount = 13;
static_assert(kCheckResultColumnCount <= kResultColumnCount,
              "a check row fits a sized row's cells");

extern const std::array<ResultColumnFormat, kCheckResultColumnCount> kCheckResultColumns;

// The failed checks' texts in one cell.
std::string JoinedWarnings(const std::vector<std::string>& warnings);

// The places of an orifice's four cells in a row's: its count, bore, the head each burns and the
// head left unburnt.
struct OrificeColumns {
  std::size_t count;
  std::size_t bore;
  std::size_t headEach;
  std::size_t unburntHead;
};

inline constexpr OrificeColumns kSizedOrificeColumns{
    static_cast<std::size_t>(ResultColumn::OrificeCount),
    static_cast<std::size_t>(ResultColumn::OrificeBore),
    static_cast<std::size_t>(ResultColumn::OrificeHead),
    static_cast<std::size_t>(ResultColumn::UnburntHead)};
inline constexpr OrificeColumns kCheckedOrificeColumns{
    static_cast<std::size_t>(CheckResultColumn::OrificeCount),
    static_cast<std::size_t>(CheckResultColumn::OrificeBore),
    static_cast<std::size_t>(CheckResultColumn::OrificeHead),
    static_cast<std::size_t>(CheckResultColumn::UnburntHead)};

// Fills the orifice's cells, the unburnt head's only when some is left.
void OrificeCells(const sizing::Orifice& orifice, std::array<ResultCell, kResultColumnCount>& cells,
                  OrificeColumns columns);

}  // namespace batch
