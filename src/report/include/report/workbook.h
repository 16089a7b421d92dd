#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/check_installed.h"
#include "sizing/messages.h"
#include "sizing/sizing.h"
#include "window_texts.h"

namespace report {

struct XlsxWriter;

// The formulas a sheet states under its figures, as an engineer checks them by hand; the decimal
// comma in them is written as the sheet's separators write figures.
inline constexpr std::array<std::string_view, 7> kSizingFormulas{{
    "G = 1000·Q/(τ1 − τ2), т/ч — расход сетевой воды (Q в Гкал/ч)",
    "u = (τ1 − τ3)/(τ3 − τ2) — коэффициент смешения",
    "dг = 8,5·⁴√(G²·(1 + u)²/h), мм — диаметр горловины (h — сопротивление системы, м)",
    "dс = 9,6·⁴√(G²/H), мм — диаметр сопла (H — располагаемый перепад, м)",
    "Hтр = 1,4·h·(1 + u)², м — перепад, необходимый для работы элеватора",
    "dш = 10·⁴√(G²/ΔHш), мм — диаметр дроссельной шайбы, гасящей избыток перепада ΔHш, м",
    "Элеватор к установке дает после себя τ3' в пределах ±3 % от расчетной τ3",
}};
inline constexpr std::array<std::string_view, 5> kCheckFormulas{{
    "G' = (dс/9,6)²·√H, т/ч — расход сетевой воды через сопло (H — располагаемый перепад, м)",
    "u' = (dг/8,5)²·√h/G' − 1 — коэффициент смешения (h — сопротивление системы, м)",
    "τ3' = (τ1 + u'·τ2)/(1 + u') — температура воды после элеватора",
    "Hтр = 1,4·h·(1 + u')², м — перепад, необходимый для работы элеватора",
    "Элеватор дает после себя τ3' в пределах ±3 % от расчетной τ3",
}};

// What sets the report of a sizing apart from that of a check: the sheet's name, which also begins
// the file's, the heading above its date line, the rows its result lines take and its formulas.
struct SheetTitle {
  std::string_view name;
  std::string_view heading;
  int resultRows;
  std::span<const std::string_view> formulas;
};
inline constexpr SheetTitle kSizingSheet{"Подбор ЭН", form1::TForm1, sizing::kResultLineCount,
                                         kSizingFormulas};
inline constexpr SheetTitle kCheckSheet{"Проверка ЭН", "Проверка установленного элеватора", 5,
                                        kCheckFormulas};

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

// The input rows of a calculation's sheet, as typed, from sizing::kInputs: those it must have, in
// the block under «Исходные параметры:» (a sizing's are the description's rows of the inputs the
// window has), and those it may leave out, which stand under the results, wrapped: τ3 always,
// with its figure where it was left empty, the others where they were given.
std::vector<SheetInput> SizingInputRows(const sizing::SizingInputs& inputs, const UnitTexts& units);
std::vector<SheetInput> CheckInputRows(const sizing::CheckInputs& inputs, const UnitTexts& units);
std::vector<SheetInput> OptionalInputRows(const sizing::CalculationInputs& inputs,
                                          const UnitTexts& units, sizing::Calculated calculation);

// The signature block's names; either may be empty.
struct Signatures {
  std::string doneBy;
  std::string checkedBy;
};

// The first line of the design checks, before the figure; the page shows it too.
inline constexpr std::string_view kRequiredHead = sizing::line::kInstallRequiredHead;
inline constexpr std::string_view kRequiredHeadUnit = " м";

// The signature block's labels, in its order: who made the calculation, who checked it, and the
// date, each before a line to sign or write on.
inline constexpr std::string_view kDoneByLabel = "Выполнил:";
inline constexpr std::string_view kCheckedByLabel = "Проверил:";
inline constexpr std::string_view kSignedOnLabel = "Дата:";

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
  std::vector<std::string> resultLines = {};
  std::optional<DesignCheck> designCheck = {};  // likewise
  // The object the report is for, as the user typed it; the desktop has none.
  std::string object = {};
  // The elevator to install below the checks, with the design's mixed-water temperature last; none
  // when no size was chosen.
  std::vector<std::string> installLines = {};
  // The inputs the calculation may leave out, under the results.
  std::vector<SheetInput> moreInputs = {};
  // Who made the calculation and who checked it, as typed once on the page; blank lines to sign
  // on paper when empty.
  Signatures signatures = {};
  // The decimal separator of the figures, which the formulas' constants follow.
  char32_t decimal = U',';
};

// The object heads the rows below the description's: this label, then the name as the user typed
// it, or kNoObject when there is none (the desktop has no field for it).
inline constexpr std::string_view kObjectLabel = "Объект: ";
inline constexpr std::string_view kNoObject = "Объект не указан";

// The line under the heading: "Дата подбора " + the date + " время подбора" + the time, each as the
// front end's regional settings write it.
std::string DateLine(std::string_view date, std::string_view time);

// A sizing's sheet of the inputs as typed, dated, for no object and no signer yet; every front end
// starts from it.
SheetContent SizingSheet(const sizing::SizingInputs& inputs, const UnitTexts& units,
                         std::string dateLine);

// What a complete sizing adds to its sheet: the lines, the checks and the elevator to install.
// Nothing for a sizing that stopped.
void AddSizingOutcome(SheetContent& content, const sizing::SizingOutcome& outcome,
                      const sizing::SizingInputs& inputs);

// The lines of the elevator to install that a sizing's sheet shows.
std::vector<std::string> InstallLines(const sizing::SizingOutcome& outcome,
                                      const sizing::SizingInputs& inputs);

// Writes the sheet into a new .xlsx file at path (UTF-8) with the library as the program binds it.
// The file records `created` as its creation time, so equal content gives equal bytes. Throws
// saving::SaveError naming the folder and the reason; a workbook that did not come out whole is
// such an error, with nothing saved.
void WriteWorkbook(const XlsxWriter& xlsx, const SheetContent& content, const std::string& path,
                   std::time_t created);

}  // namespace report
