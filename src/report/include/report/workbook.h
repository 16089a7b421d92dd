#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/check_installed.h"
#include "sizing/sizing.h"
#include "window_texts.h"

namespace report {

// What sets the report of a sizing apart from that of a check: the sheet's name, which also begins
// the file's, and the heading above its date line.
struct SheetTitle {
  std::string_view name;
  std::string_view heading;
};
inline constexpr SheetTitle kSizingSheet{"Подбор ЭН", form1::TForm1};
inline constexpr SheetTitle kCheckSheet{"Проверка ЭН", "Проверка установленного элеватора"};

// One input row of the sheet: its label, the figure as the user typed it and the text of its unit.
struct SheetInput {
  std::string label;
  std::string value;
  std::string unit;  // empty where there is no unit, as for the temperature schedule
};

// The texts of the chosen units, in the order of UnitList.
using UnitTexts = std::array<std::string, sizing::kUnitListCount>;

// An input's label: the window's own for the inputs the window has, the table's for the others.
std::string_view LabelOf(const sizing::InputRow& row);

// The input rows of a calculation's sheet, as typed, from sizing::kInputs; a sizing's and a
// check's.
std::vector<SheetInput> InputRows(const sizing::CalculationInputs& inputs, const UnitTexts& units,
                                  sizing::Calculated calculation);
std::vector<SheetInput> SizingInputRows(const sizing::SizingInputs& inputs, const UnitTexts& units);
std::vector<SheetInput> CheckInputRows(const sizing::CheckInputs& inputs, const UnitTexts& units);

// The design checks of a complete sizing or check.
struct DesignCheck {
  std::string requiredHead;         // the figure, written as the result lines write theirs
  std::vector<std::string> failed;  // the failed checks' texts; none when the design can work
};

// Everything the sheet shows, as texts. Nothing here is converted to a number on the way.
struct SheetContent {
  SheetTitle title = kSizingSheet;
  std::string dateLine;
  std::vector<SheetInput> inputs;
  // The lines of a complete calculation; none when it stopped early.
  std::vector<std::string> resultLines;
  std::optional<DesignCheck> designCheck;  // likewise
  // The object the report is for, as the user typed it; without one the sheet is the desktop's,
  // which leaves it out of its initializers.
  std::string object = {};
  // The elevator to install below the checks, with the design's mixed-water temperature last; none
  // when no size was chosen.
  std::vector<std::string> installLines = {};
};

// A named object takes the row under the heading: this label, then the name as the user typed it.
inline constexpr std::string_view kObjectLabel = "Объект: ";

// The line under the heading: "Дата подбора " + the date + " время подбора" + the time, each as the
// front end's regional settings write it.
std::string DateLine(std::string_view date, std::string_view time);

// The lines of the elevator to install that a sizing's sheet shows.
std::vector<std::string> InstallLines(const sizing::SizingOutcome& outcome,
                                      const sizing::SizingInputs& inputs);

// Writes the sheet into a new .xlsx file at path (UTF-8). The file records `created` as its
// creation time, so equal content gives equal bytes. Throws saving::SaveError naming the folder and
// the reason; a workbook that did not come out whole is such an error, with nothing saved.
void WriteWorkbook(const SheetContent& content, const std::string& path, std::time_t created);

}  // namespace report
