/*
 * Runs report::WriteReport against a fake window, a fixed clock and a recording opener, then
 * checks the workbook, the messages and what is left in the folders. The ReportTest fixture holds
 * those fakes, and its Surroundings lambdas read the fixture's fields when called, so a test sets
 * the fields first and calls Print afterwards. A sheet case travels two ways: its inputs go
 * through Type and Print into a file that ReadWorkbook reads back, its texts go through
 * ExpectedSheet and ExpectedRowsBelow, and ExpectSheet compares the two. Errors arrive either
 * thrown out of Print or through the callback that fills lateErrors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "environment.h"
#include "fake_report_host.h"
#include "file_size_limit.h"
#include "first_worked_example.h"
#include "report/placement.h"
#include "report/report.h"
#include "report/workbook.h"
#include "saving/safe_file.h"
#include "sheet_dump.h"

namespace report_test {
namespace {

using sizing::InputName;
using sizing::Unit;
using sizing::UnitList;

// The three constants describe one moment and must change together: the time stands as 10-30-00 in
// the file name and as 10:30:00 in the sheet.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 30, 0));
const QString kFileName = QStringLiteral("Подбор ЭН 2026-12-15 10-30-00.xlsx");
// The missing space before 10:30:00 is part of the expected text, since cells are compared
// exactly.
const std::string kDateLine = "Дата подбора 15.12.2026 время подбора10:30:00";

using ResultLines = std::array<std::string, 9>;

// Turns the shared example's lines into owned strings. std::copy checks no bounds, so kLines may
// hold at most nine entries; with fewer, the rest would stay empty strings.
ResultLines FirstExampleLines() {
  ResultLines lines;
  std::copy(first_example::kLines.begin(), first_example::kLines.end(), lines.begin());
  return lines;
}

// What the user typed and picked, in the order of the window's rows.
struct Inputs {
  // The defaults are the first worked example's numbers, so a case names just what differs from
  // them. Designated initializers must follow the order of these declarations, the texts first and
  // the units after them.
  std::string in = "4", out = "3,8", high = "115", low = "70", load = "0,08", drop = "1";
  Unit inUnit = Unit::None, outUnit = Unit::None, loadUnit = Unit::None, dropUnit = Unit::None;
};

// One row of the sheet test: what is typed, and what the boxes and the workbook must then show.
// Without `lines` the sizing counts as refused: rows 13 to 21 must be absent, the file is expected
// in the cache folder, and `checks` and `install` are not looked at.
struct ReportCase {
  const char* name;
  Inputs inputs;
  std::vector<std::string> messages;  // the sizing's boxes, in order
  std::array<std::string, 5> values;  // B6 to B10
  std::array<std::string, 4> units;   // C6, C7, C9, C10
  std::optional<ResultLines> lines;   // rows 13 to 21
  std::vector<std::string> checks;    // rows 24 on, below the heading in A23; only with lines
  // The elevator to install, below the checks after an empty row and its heading.
  std::vector<std::string> install = {};
};

// GoogleTest finds this overload by the argument's namespace and shows the case's name in a
// failure, where it would otherwise dump the struct's bytes.
void PrintTo(const ReportCase& row, std::ostream* out) { *out << row.name; }

// What a unit cell shows while its list has nothing chosen.
const std::string kNoUnit = "Выберите величину";

// The sheet that every report must show, for the given cell texts.
SheetDump ExpectedSheet(const ReportCase& row) {
  // Covers rows 1 to 21. Widths, merged ranges and cells are all compared exactly, so a change to
  // the layout has to be repeated here.
  SheetDump sheet;
  sheet.sheets = {"Подбор ЭН"};
  sheet.widths = {{"A", 31}, {"B", 14}, {"C", 20}};
  sheet.merged = {"A1:C1", "A2:C2"};
  auto put = [&](const std::string& cell, const std::string& text, const std::string& align) {
    // An empty cell is expected too, with its alignment and the type "n"; a text has the type "s",
    // even one such as "=1+2", which must not become a formula.
    sheet.cells[cell] = {text, text.empty() ? "n" : "s", align, {}};
  };
  // The reader shows a merged range as its first cell; the others are covered by `merged`.
  auto mergedRow = [&](int row, const std::string& text, const std::string& align) {
    // The parameter `row` hides the case of the same name inside this lambda, so the case's texts
    // have to be passed in.
    put("A" + std::to_string(row), text, align);
  };
  mergedRow(1, "Регулирующий гидроэлеватор", "center");
  mergedRow(2, kDateLine, "center");
  // Labels for A4 to A12. The empty ones, A5 and A11, are still expected as cells aligned to the
  // right.
  const std::array<std::string, 9> labels{
      "Исходные параметры:",        "",
      "Давление на входе системы:", "Давление на выходе системы:",
      "Температурный график:",      "Тепловая нагрузка:",
      "Сопротивление системы:",     "",
      "Промежуточные расчеты:"};
  for (int i = 0; i < 9; ++i) put("A" + std::to_string(4 + i), labels[i], "right");
  // Index 0 is B6 and index 4 is B10; B8 holds both temperatures in one text, such as "115/70".
  for (int i = 0; i < 5; ++i) put("B" + std::to_string(6 + i), row.values[i], "center");
  const std::array<std::string, 5> unitCells{"C6", "C7", "C8", "C9", "C10"};
  // The temperatures in row 8 have no unit list, so an empty C8 is slipped between the case's
  // second and third unit: units[2] lands in C9 and units[3] in C10.
  const std::array<std::string, 5> unitTexts{row.units[0], row.units[1], "", row.units[2],
                                             row.units[3]};
  for (int i = 0; i < 5; ++i) put(unitCells[i], unitTexts[i], "left");
  // For a refused sizing nothing is added for rows 13 to 21, which makes ExpectSheet report a cell
  // found there as one that should stay empty.
  if (row.lines) {
    for (int i = 0; i < 9; ++i) {
      const std::string number = std::to_string(13 + i);
      sheet.merged.push_back("A" + number + ":C" + number);
      mergedRow(13 + i, (*row.lines)[i], "left");
    }
  }
  // The ranges are compared as a list, so their order counts. This is text order, not row order:
  // "A13:C13" comes before "A1:C1" because '3' sorts before ':'.
  std::sort(sheet.merged.begin(), sheet.merged.end());
  return sheet;
}

// The rows the description fixes end with the verdict's; ours follow a row below it.
constexpr int kLastFixedRow = 21;

// Reads the first number in a cell address or a range: "B12" gives 12, and "A13:C13" gives 13
// because stoi stops at the colon. An address without a digit makes substr throw.
int RowOf(const std::string& address) {
  return std::stoi(address.substr(address.find_first_of("0123456789")));
}

// Our rows as texts, one per row from the first below the description's: its cells' texts joined
// by "|", without the empty ones at its end.
std::vector<std::string> RowsBelow(const SheetDump& sheet) {
  // Keyed by row number, so the last key tells how far the sheet goes, whatever order the cells
  // are visited in.
  std::map<int, std::array<std::string, 3>> rows;
  for (const auto& [address, cell] : sheet.cells) {
    const int row = RowOf(address);
    // Row 22 is the gap, so collecting starts with row 23. The column letter is the index: A, B
    // and C give 0, 1 and 2.
    if (row > kLastFixedRow + 1) rows[row][static_cast<std::size_t>(address[0] - 'A')] = cell.text;
  }
  std::vector<std::string> texts;
  // Walks by number instead of over the map, so that a row without cells yields an empty text and
  // keeps its place. Looking it up with rows[row] adds it to the map, but never past the last key,
  // so the loop's end does not move.
  for (int row = kLastFixedRow + 2; !rows.empty() && row <= rows.rbegin()->first; ++row) {
    const std::array<std::string, 3>& cells = rows[row];
    std::string text = cells[0] + "|" + cells[1] + "|" + cells[2];
    // For a row with column A alone, "text||" becomes "text". When all three cells are empty,
    // find_last_not_of returns npos, adding 1 wraps it to 0, and the whole text is erased.
    text.erase(text.find_last_not_of('|') + 1);
    texts.push_back(text);
  }
  return texts;
}

// Our rows below the description's for a report of the case.
std::vector<std::string> ExpectedRowsBelow(const ReportCase& row) {
  // The first entry is row 23, so the temperature stands in row 25, the heading of the checks in
  // row 27 and the first check in row 28. In the first worked example two checks fill rows 28 and
  // 29, the elevator's heading follows in row 31 and its nine lines in rows 32 to 40.
  std::vector<std::string> rows{"Объект не указан", "",
                                "Расчетная температура после элеватора τ3:|95|°C"};
  // The sheet of a refused sizing ends with the temperature row: no checks, no elevator, no
  // formulas and no signature rows.
  if (!row.lines) return rows;
  rows.insert(rows.end(), {"", "Проверка работоспособности:"});
  rows.insert(rows.end(), row.checks.begin(), row.checks.end());
  rows.emplace_back("");
  if (!row.install.empty()) {
    rows.emplace_back("Элеватор к установке:");
    rows.insert(rows.end(), row.install.begin(), row.install.end());
    rows.emplace_back("");
  }
  rows.emplace_back("Расчетные формулы:");
  // The formulas come from the report's own table, so a formula added there needs no change here;
  // what is checked is their place and order.
  for (const std::string_view formula : report::kSizingFormulas) rows.emplace_back(formula);
  rows.insert(rows.end(), {"", "Выполнил:", "", "Проверил:", "", "Дата:"});
  return rows;
}

// The description's cells exactly, every other one of them empty; below them, our rows' texts.
void ExpectSheet(const SheetDump& actual, const SheetDump& expected,
                 const std::vector<std::string>& rowsBelow) {
  // The checks are EXPECTs throughout, so one run lists every cell that differs and not just the
  // first.
  EXPECT_EQ(actual.sheets, expected.sheets);
  EXPECT_EQ(actual.widths, expected.widths);
  // Heights may be set below row 21 only; the rows above must keep the default.
  for (const std::string& row : actual.customRowHeights) {
    EXPECT_GT(std::stoi(row), kLastFixedRow) << "row " << row << " keeps the default height";
  }
  std::vector<std::string> fixedMerged;
  // Merged ranges below row 21 are left out of the comparison. copy_if keeps the order of the
  // dump, so both lists must be in the same text order.
  std::copy_if(actual.merged.begin(), actual.merged.end(), std::back_inserter(fixedMerged),
               [](const std::string& range) { return RowOf(range) <= kLastFixedRow; });
  EXPECT_EQ(fixedMerged, expected.merged);
  // Cells are compared in both directions: this loop finds missing and differing ones, the next
  // finds extra ones. A missing cell is reported without touching `found`, which is then the end
  // iterator.
  for (const auto& [address, cell] : expected.cells) {
    const auto found = actual.cells.find(address);
    if (found == actual.cells.end()) {
      ADD_FAILURE() << address << " is missing";
    } else {
      EXPECT_EQ(found->second, cell) << "at " << address;
    }
  }
  for (const auto& [address, cell] : actual.cells) {
    if (RowOf(address) > kLastFixedRow) continue;
    EXPECT_TRUE(expected.cells.contains(address)) << address << " should stay empty";
  }
  // Below the fixed rows only texts are compared, not alignment or type.
  EXPECT_EQ(RowsBelow(actual), rowsBelow);
}

// Holds the fakes around Print and records what it does with them. Unless a test calls Type or
// sets the units, the host has no unit chosen, so the sizing is refused; Print still writes a
// sheet then, and with `cache` empty it goes to `documents` like an accepted one.
class ReportTest : public testing::Test {
 protected:
  // Must stay above `documents`, whose initializer uses it. The folder `documents` names is not
  // created here, so a test that puts a file into it beforehand has to make it first.
  QTemporaryDir home;
  QString documents = home.filePath(QStringLiteral("Документы"));
  QString cache;  // where the sheet of a refused sizing goes; by default the documents folder too
  FakeReportHost host;
  sizing::SizingState state;
  std::vector<QUrl> opened;
  bool openerStarts = true;
  // The callback from the latest call of the opener. It is kept and not run, so a test decides
  // when the opener ends and with what result.
  report::OpenerExited openerExited;
  std::vector<std::string> lateErrors;
  int clockReadings = 0;

  // The members are given by position: clock, regional settings, documents folder, folder for
  // refused sheets, opener. The lambdas hold `this` and not copies, so a later change to
  // `documents`, `cache` or `openerStarts` still takes effect.
  report::Surroundings Surroundings() {
    return {
        [this] {
          ++clockReadings;
          return kNow;
        },
        [] { return QLocale(QLocale::Russian, QLocale::Russia); },
        [this] { return documents; },
        [this] { return cache.isEmpty() ? documents : cache; },
        [this](const QUrl& url, report::OpenerExited exited) {
          // The address and the callback are recorded even when openerStarts is false, so `opened`
          // counts attempts, not openers that started.
          opened.push_back(url);
          openerExited = std::move(exited);
          return openerStarts;
        },
    };
  }

  QString Print() { return Print(Surroundings()); }
  // Takes other surroundings for the tests that replace part of the fixture's. Errors told through
  // the callback are collected in lateErrors; thrown ones pass through to the test.
  QString Print(const report::Surroundings& surroundings) {
    return report::WriteReport(host, state, surroundings, [this](const report::ReportError& error) {
      lateErrors.emplace_back(error.what());
    });
  }

  QStringList FilesInDocuments() const {
    // Hidden is needed to see leftovers whose name begins with a dot. Folders are not listed, and
    // a folder that does not exist gives an empty list.
    return QDir(documents).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  void Type(const Inputs& inputs) {
    // Replaces both maps whole, so nothing of the host's defaults or of an earlier call remains.
    host.edits = {{InputName::InPressure, inputs.in},  {InputName::OutPressure, inputs.out},
                  {InputName::TemprHigh, inputs.high}, {InputName::TemprLow, inputs.low},
                  {InputName::HeatLoad, inputs.load},  {InputName::PressureDrop, inputs.drop}};
    host.units = {{UnitList::InPressure, inputs.inUnit},
                  {UnitList::OutPressure, inputs.outUnit},
                  {UnitList::HeatLoad, inputs.loadUnit},
                  {UnitList::PressureDrop, inputs.dropUnit}};
  }
};

// Adds the table of cases to the fixture, so a case has the same fakes as the single tests.
class ReportSheetTest : public ReportTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportSheetTest, WorkbookShowsInputsAndCompleteResults) {
  const ReportCase& row = GetParam();
  Type(row.inputs);
  // Gives refused sheets a folder of their own; otherwise the path could not tell which of the two
  // folders Print chose.
  cache = home.filePath(QStringLiteral("кэш"));
  QStringList filesWhileBoxOpen;
  // FakeReportHost runs this from ShowError, at the moment a real window would wait for the user.
  // In a case without messages it never runs and the list stays empty.
  host.whileBoxIsOpen = [&] { filesWhileBoxOpen += FilesInDocuments(); };

  const QString path = Print();

  EXPECT_EQ(host.shownErrors, row.messages);
  EXPECT_TRUE(filesWhileBoxOpen.isEmpty()) << "the sizing's box must show before the file exists";
  // A refused sizing's sheet is opened from the cache and adds nothing to the documents.
  const bool refused = !row.lines;
  // A refused sizing still yields a file of the same name that is opened once; only its folder
  // differs.
  EXPECT_EQ(path, QDir(refused ? cache : documents).filePath(kFileName));
  EXPECT_EQ(FilesInDocuments(), refused ? QStringList{} : QStringList{kFileName});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(path));
  ExpectSheet(ReadWorkbook(path), ExpectedSheet(row), ExpectedRowsBelow(row));
}

// Sets the units alone; the six numbers stay at the defaults of Inputs, which is why cases using
// it expect kDefaultValues.
const Inputs kFirstExample{.inUnit = Unit::Bar,
                           .outUnit = Unit::Bar,
                           .loadUnit = Unit::GigacaloriePerHour,
                           .dropUnit = Unit::MetreOfWater};
const std::array<std::string, 4> kFirstExampleUnits{
    std::string(first_example::kUnitTexts[0]), std::string(first_example::kUnitTexts[1]),
    std::string(first_example::kUnitTexts[2]), std::string(first_example::kUnitTexts[3])};
// The texts for B6 to B10 when the defaults of Inputs are typed; the supply and return
// temperatures share one cell.
const std::array<std::string, 5> kDefaultValues{"4", "3,8", "115/70", "0,08", "1"};
const std::string kBadNumber = "Неправильный ввод данных. Дробные числа вводятся через запятую!!!";

// The expected numbers can be followed by hand. In the first example (4 - 3,8) bar is 2,04 m, the
// mixing ratio is (115 - 95) / (95 - 70) = 0,80, and the head needed is 1,4 · 1,8² · 1 = 4,54 m,
// hence the warning. For 6 and 4 kgf/cm² with 130/70 the flow is 1000 / 60 = 16,67 t/h. One Unit
// value may read differently in two lists: кг/см2 at the inlet, кгс/см2 at the outlet.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSheetTest,
    testing::Values(
        ReportCase{"DefaultsWithNoUnitChosen",
                   {},
                   {"Выберите величну сопротивления системы"},
                   kDefaultValues,
                   {kNoUnit, kNoUnit, kNoUnit, kNoUnit},
                   std::nullopt,
                   {}},
        ReportCase{
            "FirstWorkedExample",
            kFirstExample,
            {},
            kDefaultValues,
            kFirstExampleUnits,
            FirstExampleLines(),
            {"Необходимый перепад для работы элеватора = " +
                 std::string(first_example::kRequiredHead) + " м",
             std::string(first_example::kWarning)},
            // ЭН-00 with the 10,711 mm nozzle bored to 10,7 mm: G = 1,774 t/h,
            // u = 0,755, τ3' = 95,64 °C, Q = 0,080 Gcal/h, needing 1,4 · 1,755² = 4,31 m.
            {"Типоразмер элеватора: ЭН-00", "Диаметр горловины = 15,00 мм",
             "Диаметр сопла к расточке = 10,7 мм", "Расход сетевой воды через сопло = 1,77 т/час",
             "Коэффициент смешения = 0,76", "Температура воды после элеватора = 95,64 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 0,08 Гкал/час",
             "Необходимый перепад для работы элеватора = 4,31 м",
             "Расчетная температура после элеватора = 95,00 °C"}},
        ReportCase{
            "NoSizeFitsYetLinesAreCopied",
            {.inUnit = Unit::Bar,
             .outUnit = Unit::Bar,
             .loadUnit = Unit::Megawatt,
             .dropUnit = Unit::MetreOfWater},
            {},
            kDefaultValues,
            {"Бар", "Бар", "МВт", "м в.стб."},
            ResultLines{"Расход сетевой воды на отопление = 1,53 т/час",
                        "Расчетный коэффициент смешения = 0,80",
                        "Располагаемый перепад на вводе = 2,04 м",
                        "Диаметр горловины (камеры смешения) = 14,10 мм",
                        "Диаметр сопла (воронки) = 9,93 мм", "", "Результат подбора:", "",
                        "Для Ваших параметров регулирующий гидроэлеватор не плдходит"},
            {"Необходимый перепад для работы элеватора = 4,54 м",
             "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м",
             "Горловина 14,10 мм меньше, чем у самого малого элеватора ЭН-00 (15,00 мм)",
             "Элеватор ЭН-00 с горловиной 15,00 мм подмешивает больше расчетного: после "
             "него 91,95 °C вместо 95,00 °C",
             // What to install, since the verdict names no size.
             "К установке ЭН-00, сопло 9,9 мм"},
            // ЭН-00 alone below its throat, the nearest there is.
            {"Типоразмер элеватора: ЭН-00", "Диаметр горловины = 15,00 мм",
             "Диаметр сопла к расточке = 9,9 мм", "Расход сетевой воды через сопло = 1,52 т/час",
             "Коэффициент смешения = 1,05", "Температура воды после элеватора = 91,95 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 0,07 Гкал/час",
             "Необходимый перепад для работы элеватора = 5,89 м",
             "Расчетная температура после элеватора = 95,00 °C"}},
        ReportCase{
            "InletAndOutletUnitsSpelledApart",
            {.in = "6",
             .out = "4",
             .high = "130",
             .low = "70",
             .load = "1",
             .drop = "1,5",
             .inUnit = Unit::KgfPerSquareCentimetre,
             .outUnit = Unit::KgfPerSquareCentimetre,
             .loadUnit = Unit::GigacaloriePerHour,
             .dropUnit = Unit::MetreOfWater},
            {},
            {"6", "4", "130/70", "1", "1,5"},
            {"кг/см2", "кгс/см2", "Гкал/час", "м в.стб."},
            ResultLines{"Расход сетевой воды на отопление = 16,67 т/час",
                        "Расчетный коэффициент смешения = 1,40",
                        "Располагаемый перепад на вводе = 20,00 м",
                        "Диаметр горловины (камеры смешения) = 48,58 мм",
                        "Диаметр сопла (воронки) = 18,53 мм", "", "Результат подбора:", "",
                        "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-05"},
            {"Необходимый перепад для работы элеватора = 12,10 м", "Замечаний нет"},
            {"Типоразмер элеватора: ЭН-05", "Диаметр горловины = 47,00 мм",
             "Диаметр сопла к расточке = 18,5 мм", "Расход сетевой воды через сопло = 16,61 т/час",
             "Коэффициент смешения = 1,25", "Температура воды после элеватора = 96,61 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час",
             "Необходимый перепад для работы элеватора = 10,68 м",
             "Расчетная температура после элеватора = 95,00 °C"}},
        // The verdict's ЭН-02 mixes too little; ЭН-03 passes behind an orifice that burns what
        // exceeds twice the 21,50 m the design needs.
        ReportCase{"LargerSizeBehindAnOrifice",
                   {.in = "10",
                    .out = "4",
                    .high = "150",
                    .low = "70",
                    .load = "0,35",
                    .drop = "1,5",
                    .inUnit = Unit::KgfPerSquareCentimetre,
                    .outUnit = Unit::KgfPerSquareCentimetre,
                    .loadUnit = Unit::GigacaloriePerHour,
                    .dropUnit = Unit::MetreOfWater},
                   {},
                   {"10", "4", "150/70", "0,35", "1,5"},
                   {"кг/см2", "кгс/см2", "Гкал/час", "м в.стб."},
                   ResultLines{"Расход сетевой воды на отопление = 4,38 т/час",
                               "Расчетный коэффициент смешения = 2,20",
                               "Располагаемый перепад на вводе = 60,00 м",
                               "Диаметр горловины (камеры смешения) = 28,74 мм",
                               "Диаметр сопла (воронки) = 7,21 мм", "", "Результат подбора:", "",
                               "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-02"},
                   // The elevator to install passes, and the checks say what it is, never
                   // «Замечаний нет» above the verdict's size that fails.
                   {"Необходимый перепад для работы элеватора = 21,50 м",
                    "К установке ЭН-03, сопло 7,8 мм, дроссельная шайба 1 × 10,3 мм: ЭН-02 по "
                    "подбору подмешивает меньше расчетного, 102,69 °C вместо 95,00 °C"},
                   {"Типоразмер элеватора: ЭН-03", "Диаметр горловины = 30,00 мм",
                    "Диаметр сопла к расточке = 7,8 мм",
                    "Дроссельная шайба перед элеватором: 1 × 10,3 мм, гасит 16,99 м",
                    "Расход сетевой воды через сопло = 4,33 т/час", "Коэффициент смешения = 2,52",
                    "Температура воды после элеватора = 92,70 °C",
                    "Тепловая мощность при обратной воде 70,00 °C = 0,35 Гкал/час",
                    "Необходимый перепад для работы элеватора = 26,08 м",
                    "Расчетная температура после элеватора = 95,00 °C",
                    "ЭН-02 по подбору: после него 102,69 °C вместо 95,00 °C"}},
        ReportCase{
            "EachFailedCheckInItsOwnRow",
            {.high = "160",
             .inUnit = Unit::Bar,
             .outUnit = Unit::Bar,
             .loadUnit = Unit::GigacaloriePerHour,
             .dropUnit = Unit::MetreOfWater},
            {},
            {"4", "3,8", "160/70", "0,08", "1"},
            kFirstExampleUnits,
            ResultLines{"Расход сетевой воды на отопление = 0,89 т/час",
                        "Расчетный коэффициент смешения = 2,60",
                        "Располагаемый перепад на вводе = 2,04 м",
                        "Диаметр горловины (камеры смешения) = 15,21 мм",
                        "Диаметр сопла (воронки) = 7,57 мм", "", "Результат подбора:", "",
                        "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-00"},
            {"Необходимый перепад для работы элеватора = 18,14 м",
             "Располагаемого перепада недостаточно: 2,04 м при необходимых 18,14 м",
             "Температура сетевой воды 160,00 °C выше допустимой для элеватора 150,00 °C",
             "Давления на входе 40,79 м недостаточно, чтобы вода при 160,00 °C не вскипала: нужно "
             "не менее 57,70 м"},
            // ЭН-00 with 7,574 mm cut down to 7,5 mm: G = 0,872 t/h, u = 2,573,
            // τ3' = 95,19 °C, Q = 0,078 Gcal/h.
            {"Типоразмер элеватора: ЭН-00", "Диаметр горловины = 15,00 мм",
             "Диаметр сопла к расточке = 7,5 мм", "Расход сетевой воды через сопло = 0,87 т/час",
             "Коэффициент смешения = 2,57", "Температура воды после элеватора = 95,19 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 0,08 Гкал/час",
             "Необходимый перепад для работы элеватора = 17,87 м",
             "Расчетная температура после элеватора = 95,00 °C"}},
        ReportCase{"PressureRefusedCopiesNoLines",
                   {.in = "3,8",
                    .out = "4",
                    .inUnit = Unit::Bar,
                    .outUnit = Unit::Bar,
                    .loadUnit = Unit::GigacaloriePerHour,
                    .dropUnit = Unit::MetreOfWater},
                   {"Неправильное давление"},
                   {"3,8", "4", "115/70", "0,08", "1"},
                   kFirstExampleUnits,
                   std::nullopt,
                   {}},
        ReportCase{"EmptyTemperaturesGiveSlashAlone",
                   {.high = "",
                    .low = "",
                    .inUnit = Unit::Bar,
                    .outUnit = Unit::Bar,
                    .loadUnit = Unit::GigacaloriePerHour,
                    .dropUnit = Unit::MetreOfWater},
                   {kBadNumber},
                   {"4", "3,8", "/", "0,08", "1"},
                   kFirstExampleUnits,
                   std::nullopt,
                   {}},
        ReportCase{"FormulaKeptAsText",
                   {.load = "=1+2",
                    .inUnit = Unit::Bar,
                    .outUnit = Unit::Bar,
                    .loadUnit = Unit::GigacaloriePerHour,
                    .dropUnit = Unit::MetreOfWater},
                   {kBadNumber},
                   {"4", "3,8", "115/70", "=1+2", "1"},
                   kFirstExampleUnits,
                   std::nullopt,
                   {}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Date and time appear in both the file name and the sheet. With a second reading, a tick of the
// clock between them could make the two disagree.
TEST_F(ReportTest, DateAndTimeComeFromOneReadingOfTheClock) {
  Print();
  EXPECT_EQ(clockReadings, 1);
}

TEST_F(ReportTest, EachPressMakesItsOwnFileAndNeverReplacesOne) {
  ASSERT_TRUE(QDir().mkpath(documents));
  // Takes the name the second report would otherwise get. The clock is fixed, so both reports want
  // the same name: the first takes it plain, the second finds " (2)" occupied and must move on to
  // " (3)".
  QFile taken(QDir(documents).filePath(QStringLiteral("Подбор ЭН 2026-12-15 10-30-00 (2).xlsx")));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("the user's own file");
  taken.close();

  const QString first = Print();
  const QString second = Print();

  EXPECT_EQ(QFileInfo(first).fileName(), kFileName);
  EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Подбор ЭН 2026-12-15 10-30-00 (3).xlsx"));
  // Reads the user's file back to show that it was stepped over, not replaced.
  ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
  EXPECT_EQ(taken.readAll(), "the user's own file");
  EXPECT_EQ(opened, (std::vector<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
  EXPECT_EQ(ReadWorkbook(second).sheets, std::vector<std::string>{"Подбор ЭН"});
  // The three are the user's file and the two reports.
  EXPECT_EQ(FilesInDocuments().size(), 3) << "no temporary file stays behind";
}

TEST_F(ReportTest, OpenerThatGivesUpLaterIsReportedWithTheSavedFile) {
  // The callback is run by hand after Print has returned, so it must not depend on anything that
  // lived only during Print.
  const QString path = Print();
  ASSERT_TRUE(openerExited);
  EXPECT_TRUE(lateErrors.empty()) << "nothing is known of the opener before it ends";

  openerExited(false);

  ASSERT_EQ(lateErrors.size(), 1u);
  EXPECT_EQ(lateErrors[0], "The report was saved as " + path.toStdString() +
                               ", but no application could be started to open it");
  EXPECT_EQ(ReadWorkbook(path).sheets, std::vector<std::string>{"Подбор ЭН"});
}

TEST_F(ReportTest, OpenerThatTakesTheFileIsNoError) {
  Print();
  ASSERT_TRUE(openerExited);
  // An opener that succeeds must stay silent; the callback is called here too, so the silence
  // comes from its argument.
  openerExited(true);
  EXPECT_TRUE(lateErrors.empty());
}

TEST_F(ReportTest, FailingOpenerNamesTheSavedFileAndKeepsIt) {
  openerStarts = false;
  // Worked out beforehand, because Print throws here and returns no path.
  const QString expected = QDir(documents).filePath(kFileName);
  try {
    Print();
    FAIL() << "an opener that does not start must be reported";
  } catch (const report::ReportError& error) {
    EXPECT_NE(std::string(error.what()).find(expected.toStdString()), std::string::npos)
        << error.what();
  }
  // The workbook must still be readable: a failing opener does not undo the save.
  EXPECT_EQ(ReadWorkbook(expected).sheets, std::vector<std::string>{"Подбор ЭН"});
}

// The window shows the design checks of the report's sizing even when the workbook goes nowhere.
TEST_F(ReportTest, SizingOutcomeIsShownBeforeTheWorkbookIsWritten) {
  // The units are needed for the sizing to be accepted and to give an outcome with warnings.
  Type(kFirstExample);
  // A plain file sits where the documents folder should be, so the save must fail after the sizing
  // has run.
  QFile blocker(documents);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_THROW(Print(), report::ReportError);
  ASSERT_EQ(host.shownOutcomes.size(), 1u);
  // The warning is the first example's: 2,04 m available against 4,54 m needed.
  EXPECT_EQ(host.shownOutcomes[0].warnings,
            std::vector<std::string>{
                "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м"});
}

// Checks that a failed report names `path` and the reason, and neither a hidden temporary file in
// it nor a code of the workbook library, which mean nothing to the user.
void ExpectFailureNaming(const std::function<QString()>& print, const QString& path,
                         const std::string& reason) {
  // Only ReportError counts as the expected failure; another exception leaves the helper and fails
  // the test.
  try {
    print();
    ADD_FAILURE() << "the report should have failed";
  } catch (const report::ReportError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    // "/." straight after the folder would begin the name of a hidden file in it.
    EXPECT_EQ(message.find(path.toStdString() + "/."), std::string::npos) << message;
    EXPECT_EQ(message.find("ZIP"), std::string::npos) << message;
  }
}

// As root, permissions do not stop a write; the check runs as an ordinary user for its duration.
class AsOrdinaryUser {
 public:
  // Only the effective user changes, so the way back to root stays open. If the switch fails,
  // wasRoot_ is cleared, the destructor has nothing to restore, and Works returns false.
  AsOrdinaryUser() : wasRoot_(geteuid() == 0) {
    if (wasRoot_ && seteuid(kNobody) != 0) wasRoot_ = false;
  }
  ~AsOrdinaryUser() {
    // Going on without root's rights would change what the later tests meet, so the run ends here.
    if (wasRoot_ && seteuid(0) != 0) std::abort();
  }
  // True as well when the tests were started by an ordinary user and nothing had to be switched.
  bool Works() const { return geteuid() != 0; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool wasRoot_;
};

TEST_F(ReportTest, UnwritableFolderFailsWithItsNameAndLeavesNoFile) {
  ASSERT_TRUE(QDir().mkpath(documents));
  // QTemporaryDir makes its folder for the owner alone. Other users must be able to pass through
  // it, or the refusal would come from the parent and not from the folder under test.
  ASSERT_EQ(chmod(home.path().toStdString().c_str(), 0755), 0);
  // Mode 0555 lets everyone list and enter the folder but not create anything in it.
  ASSERT_EQ(chmod(documents.toStdString().c_str(), 0555), 0);
  {
    // Lives in a block of its own, so root is back before the folder is examined below. Leaving
    // through GTEST_SKIP restores it too.
    const AsOrdinaryUser ordinaryUser;
    if (!ordinaryUser.Works()) GTEST_SKIP() << "cannot leave root to meet a permission check";
    ExpectFailureNaming([this] { return Print(); }, documents, "Permission denied");
  }
  EXPECT_TRUE(FilesInDocuments().isEmpty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(ReportTest, DocumentsPathTakenByAFileFailsWithItsName) {
  // A file of that name makes it impossible to create or enter the documents folder.
  QFile blocker(documents);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ExpectFailureNaming([this] { return Print(); }, documents, "");
  EXPECT_TRUE(opened.empty());
}

TEST_F(ReportTest, LibraryErrorLeavesNoFileBehind) {
  // The typed text goes into a cell as it stands, and 40000 characters exceed the 32,767 a cell
  // can hold, so the workbook library refuses it.
  host.edits[InputName::HeatLoad] = std::string(40000, '7');
  ExpectFailureNaming([this] { return Print(); }, documents, "32,767 characters");
  EXPECT_TRUE(FilesInDocuments().isEmpty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(ReportTest, FullDiskFailsWithTheSystemsReasonAndLeavesNoFile) {
  {
    // While this lives, a file growing past 1000 bytes fails with the system's "File too large",
    // which stands in for a full disk. The block ends the limit before the leftovers are counted.
    const test_support::FileSizeLimit almostFull(1000);
    ExpectFailureNaming([this] { return Print(); }, documents,
                        ": File too large");  // the folder, then the reason in words
  }
  EXPECT_TRUE(FilesInDocuments().isEmpty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(ReportTest, ArithmeticFaultOfTheSizingEndsThePrintWithoutFile) {
  host.edits[InputName::HeatLoad] = "1e4932";
  // The units must be set, or the sizing would be refused for the missing choice before it reaches
  // the arithmetic.
  host.units = {{UnitList::InPressure, Unit::Bar},
                {UnitList::OutPressure, Unit::Bar},
                {UnitList::HeatLoad, Unit::GigacaloriePerHour},
                {UnitList::PressureDrop, Unit::MetreOfWater}};
  // The fault leaves Print under its own type, not wrapped in a ReportError. That the documents
  // folder does not exist afterwards shows that the sizing comes before any work on the disk.
  EXPECT_THROW(Print(), sizing::FloatingPointError);
  EXPECT_FALSE(QDir(documents).exists());
  EXPECT_TRUE(opened.empty());
}

TEST_F(ReportTest, OnlyTheDocumentsFolderItselfIsCreated) {
  // Two levels above the documents folder are missing. Print may create the last one only, so it
  // must name the missing parent and must not create even the topmost.
  documents = home.filePath(QStringLiteral("нет/ещё/Документы"));
  ExpectFailureNaming([this] { return Print(); }, documents,
                      "the folder " + home.filePath(QStringLiteral("нет/ещё")).toStdString() +
                          " that would hold it does not exist");
  EXPECT_FALSE(QDir(home.filePath(QStringLiteral("нет"))).exists());
  EXPECT_TRUE(opened.empty());
}

// The workbook is in place but its folder could not be synced: Print hands it to the opener and
// tells the user afterwards that a power cut may still undo it.
TEST_F(ReportTest, SavedWorkbookWhoseFolderCannotBeSyncedIsToldAfterPrint) {
  // Units are chosen so that the sheet is that of an accepted sizing.
  Type(kFirstExample);
  saving::FileCalls calls = saving::FileCalls::System();
  // Starts from the real calls and replaces only the syncing, so the workbook is truly written.
  // EIO is what the message later shows as "Input/output error".
  calls.syncFolder = [](int) {
    errno = EIO;
    return -1;
  };
  // Both calls have to fail; if this one succeeded, the other's failure might not be reported.
  calls.syncFileSystem = calls.syncFolder;
  saving::FileCalls::SetInstance(&calls);
  const QString path = Print();
  // The instance is a pointer to the local `calls`, so it has to be withdrawn before that goes out
  // of scope.
  saving::FileCalls::SetInstance(nullptr);
  EXPECT_EQ(path, QDir(documents).filePath(kFileName));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(lateErrors, std::vector<std::string>{"The report was saved as " + path.toStdString() +
                                                 ", but the folder " + documents.toStdString() +
                                                 " could not be synced, so a power cut may still "
                                                 "undo the save: Input/output error"});
}

// libxlsxwriter writes each part to a scratch file first and does not check those writes: a disk
// that fills up under one leaves a part cut short in a zip that is itself whole. A 30 KB text is
// 30 KB in the shared strings and a few hundred bytes zipped.
TEST_F(ReportTest, FullScratchFilesFailTheReportAndLeaveNoFile) {
  // 30000 characters stay below the cell limit of 32,767, so the library accepts the text and the
  // failure comes from the disk alone.
  host.edits[InputName::HeatLoad] = std::string(30000, 'x');
  {
    // 16000 bytes lie between the two sizes: the plain part of 30 KB is cut short, while the zip
    // of a few hundred bytes fits. The damage therefore shows only when the finished workbook's
    // parts are examined.
    const test_support::FileSizeLimit almostFull(16000);
    ExpectFailureNaming([this] { return Print(); }, documents,
                        "damaged, most likely because the disk is full: its part "
                        "xl/sharedStrings.xml is not well-formed XML");
  }
  EXPECT_TRUE(FilesInDocuments().isEmpty());
  EXPECT_TRUE(opened.empty());
}

// Print with the user's real documents folder, as HOME gives it.
struct HomeCase {
  // One way HOME can be set, and the piece of the message expected for it. An unset variable and
  // one set to an empty text are separate cases.
  const char* name;
  std::optional<QString> home;  // "%1" stands for a scratch folder; std::nullopt: HOME is unset
  bool homeIsAFile;
  std::string error;  // empty when the report must be written into <home>/Documents
};

void PrintTo(const HomeCase& row, std::ostream* out) { *out << row.name; }

// Uses the fixture's fakes except for the documents folder, which comes from the real lookup.
class HomeTest : public ReportTest, public testing::WithParamInterface<HomeCase> {};

TEST_P(HomeTest, ReportGoesIntoAnExistingHomeOrNowhere) {
  const HomeCase& row = GetParam();
  // The sizing has to be accepted: a refused sheet would go to the fixture's own folder and never
  // touch HOME.
  Type(kFirstExample);
  const QTemporaryDir scratch;
  const std::optional<QString> homeFolder =
      row.home ? std::optional(row.home->arg(scratch.path())) : std::nullopt;
  // Opening for writing creates the file; the temporary QFile closes it at the end of the
  // statement.
  if (row.homeIsAFile) QFile(*homeFolder).open(QIODevice::WriteOnly);
  // Taken after the blocking file is made, so that file belongs to the state that must not change.
  const QStringList before =
      QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  // Has to be in place before Print, since the documents folder is looked up while Print runs. The
  // old value returns when the test ends.
  const ScopedVariable homeVariable(
      "HOME", homeFolder ? std::optional(QFile::encodeName(*homeFolder)) : std::nullopt);
  // Without this, the user's own XDG settings could name another documents folder; unset, the
  // settings are looked for under HOME.
  const ScopedVariable configFolder("XDG_CONFIG_HOME", std::nullopt);
  report::Surroundings surroundings = Surroundings();
  // Only this member is the system's; the clock, the regional settings and the opener remain the
  // fixture's.
  surroundings.documentsFolder = report::SystemSurroundings().documentsFolder;

  if (row.error.empty()) {
    EXPECT_EQ(Print(surroundings), QDir(*homeFolder).filePath("Documents/" + kFileName));
    return;
  }
  try {
    Print(surroundings);
    ADD_FAILURE() << "the report should have failed";
  } catch (const report::ReportError& error) {
    EXPECT_NE(std::string(error.what()).find(row.error), std::string::npos) << error.what();
    // The message must also name the home folder, where there is a name to show.
    if (homeFolder && !homeFolder->isEmpty()) {
      EXPECT_NE(std::string(error.what()).find(homeFolder->toStdString()), std::string::npos)
          << error.what();
    }
  }
  // Compares the whole listing, so a home folder or a Documents folder made on the way would show.
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before)
      << "nothing is created, the home folder least of all";
  EXPECT_TRUE(opened.empty());
}

// "%1/файл" becomes a file inside the scratch folder, and a Documents folder beneath a file gives
// "Not a directory"; "%1/нет" names nothing at all and gives "No such file or directory".
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeTest,
    testing::Values(
        HomeCase{"Existing", QStringLiteral("%1"), false, ""},
        HomeCase{"Unset", std::nullopt, false, "no home folder is set"},
        HomeCase{"Empty", QString(), false, "no home folder is set"},
        HomeCase{"Missing", QStringLiteral("%1/нет"), false, "No such file or directory"},
        HomeCase{"AFile", QStringLiteral("%1/файл"), true, "Not a directory"},
        HomeCase{"Relative", QStringLiteral("relative/home"), false, "is not an absolute path"}),
    [](const testing::TestParamInfo<HomeCase>& info) { return std::string(info.param.name); });

// A Print killed or cut off by a power failure leaves its private folder; the window clears such
// folders at its start in both folders Print writes to, and nothing else there.
TEST(StaleSaves, AreClearedAtStartInTheFoldersPrintWritesTo) {
  // Declared before the variables, so the environment is restored before the folder is removed.
  const QTemporaryDir home;
  const ScopedVariable homeVariable("HOME", QFile::encodeName(home.path()));
  const ScopedVariable configFolder("XDG_CONFIG_HOME", std::nullopt);
  // With all three variables set this way, both folders are looked up beneath the scratch home and
  // not the user's own.
  const ScopedVariable cacheFolder("XDG_CACHE_HOME", std::nullopt);
  const QString documents = report::SystemSurroundings().documentsFolder();
  const QString refused = report::SystemSurroundings().refusedSheetsFolder();
  ASSERT_TRUE(QDir().mkpath(documents));
  const pid_t child = ::fork();  // a process id that no process has once the child has ended
  // _exit ends the child without running destructors or flushing buffers it shares with the test.
  // The parent then waits for it, because an ended process keeps its id until it is collected.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Carries the report's full name with date and time, and the id of a process that has ended.
  const QString stale =
      QStringLiteral(".Подбор ЭН 2026-12-15 10-30-00.xlsx.%1-k3j.saving").arg(child);
  // Differs in two ways: its name lacks the date and time, and below it gets mode 0755 instead of
  // 0700. It must survive although its process id is just as dead.
  const QString users = QStringLiteral(".Подбор ЭН.xlsx.%1-k3j.saving").arg(child);
  for (const QString& folder : {documents, refused}) {
    // The system call is used directly because the mode matters here as well as the name.
    ASSERT_EQ(::mkdir(QFile::encodeName(QDir(folder).filePath(stale)).constData(), 0700), 0);
    // Puts a file inside, so that clearing has to remove a folder that is not empty.
    QFile(QDir(folder).filePath(stale + "/Подбор ЭН.xlsx")).open(QIODevice::WriteOnly);
    ASSERT_EQ(::mkdir(QFile::encodeName(QDir(folder).filePath(users)).constData(), 0755), 0);
  }

  report::RemoveStaleSaves();

  for (const QString& folder : {documents, refused}) {
    // Both names begin with a dot, so Hidden is needed to see them. The exact list shows that the
    // stale folder went and that nothing else was removed or added.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{users})
        << folder.toStdString();
  }
}

}  // namespace
}  // namespace report_test
