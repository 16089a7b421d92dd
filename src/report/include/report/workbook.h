#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/sizing.h"

namespace report {

inline constexpr std::string_view kSheetName = "Подбор ЭН";

// One input row of the sheet: the figure as the user typed it and the text of its unit.
struct InputRow {
  std::string value;
  std::string unit;  // empty for the temperature schedule, which has no unit
};

// The design checks of a complete sizing.
struct DesignCheck {
  std::string requiredHead;         // the figure, written as the result lines write theirs
  std::vector<std::string> failed;  // the failed checks' texts; none when the design can work
};

// Everything the sheet shows, as texts. Nothing here is converted to a number on the way.
struct SheetContent {
  std::string dateLine;
  InputRow inPressure;
  InputRow outPressure;
  InputRow temperatures;
  InputRow heatLoad;
  InputRow pressureDrop;
  // The lines of a complete sizing; none when the sizing stopped early.
  std::optional<std::array<std::string, std::size_t{sizing::kResultLineCount}>> resultLines;
  std::optional<DesignCheck> designCheck;  // likewise
};

// Writes the sheet into a new .xlsx file at path (UTF-8). The file records `created` as its
// creation time, so equal content gives equal bytes. Throws saving::SaveError naming the folder and
// the reason; a workbook that did not come out whole is such an error, with nothing saved.
void WriteWorkbook(const SheetContent& content, const std::string& path, std::time_t created);

}  // namespace report
