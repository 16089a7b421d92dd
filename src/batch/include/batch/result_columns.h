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
  RequiredHead,
  Warnings,
};

inline constexpr std::size_t kCheckResultColumnCount = 9;
static_assert(kCheckResultColumnCount <= kResultColumnCount,
              "a check row fits a sized row's cells");

extern const std::array<ResultColumnFormat, kCheckResultColumnCount> kCheckResultColumns;

// The failed checks' texts in one cell.
std::string JoinedWarnings(const std::vector<std::string>& warnings);

}  // namespace batch
