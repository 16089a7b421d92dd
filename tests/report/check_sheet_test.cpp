/*
 * Sizes an installed elevator from typed inputs, writes the result as a real .xlsx workbook, reads
 * that file back and compares its cells with texts set down by hand. One helper supplies the
 * inputs and another turns their units into the names the sheet prints; the row builders need
 * both. The first test goes through the file, so it covers row positions and alignment. The second
 * stops at the row builder and varies only the design load.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "first_worked_example.h"
#include "report/workbook.h"
#include "report/xlsxwriter_library.h"
#include "sheet_dump.h"
#include "sizing/check_installed.h"

namespace report_test {
namespace {

using sizing::InputName;
using sizing::Unit;
using sizing::UnitList;

// The check calculation's hand-worked example: ЭН-05 with an 18,5 mm nozzle.
sizing::CheckInputs WorkedExample() {
  sizing::CheckInputs inputs;
  hand_worked_check::TypeTexts(inputs);
  // One unit for each position of UnitList. None belongs to the heat load, which this example
  // leaves out.
  inputs.units = {Unit::KgfPerSquareCentimetre, Unit::KgfPerSquareCentimetre, Unit::None,
                  Unit::MetreOfWater};
  inputs.separators = {U',', U' '};
  return inputs;
}

report::UnitTexts UnitTexts(const sizing::CheckInputs& inputs) {
  report::UnitTexts texts;
  for (std::size_t list = 0; list < texts.size(); ++list) {
    // The name depends on the list as well as the unit: the same KgfPerSquareCentimetre is
    // expected as "кг/см2" for the inlet and "кгс/см2" for the outlet.
    texts[list] = sizing::UnitName(static_cast<UnitList>(list), inputs.units[list]);
  }
  return texts;
}

// The check's sheet holds seven inputs, so its five lines and its checks stand two rows lower than
// a sizing's: the rows follow from the content, not from the sizing's layout.
TEST(CheckSheet, InputsLinesAndChecksFollowOneAnother) {
  const sizing::CheckInputs inputs = WorkedExample();
  const sizing::CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_TRUE(outcome.Complete()) << outcome.stopMessage;
  // The design check is made up here rather than taken from the outcome, so A25 to A27 test
  // placement and not arithmetic.
  report::SheetContent content{report::kCheckSheet, "Дата подбора 15.12.2026 время подбора10:30:00",
                               report::CheckInputRows(inputs, UnitTexts(inputs)), outcome.lines,
                               report::DesignCheck{"10,68", {"Первое замечание", "Второе"}}};
  content.moreInputs =
      report::OptionalInputRows(inputs, UnitTexts(inputs), sizing::Calculated::Check);
  // Deletes the folder with the workbook when it goes out of scope, so it has to outlive the
  // reading below.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("check.xlsx"));
  report::WriteWorkbook(report::LoadXlsxWriter(), content, path.toStdString(), 1'797'000'000);

  const SheetDump sheet = ReadWorkbook(path);
  EXPECT_EQ(sheet.sheets, std::vector<std::string>{"Проверка ЭН"});
  std::map<std::string, std::string> texts;
  for (const auto& [address, cell] : sheet.cells) {
    // Cells that carry only formatting, such as A12, are left out here; their alignment is checked
    // at the end.
    if (!cell.text.empty()) texts[address] = cell.text;
  }
  // The maps are compared whole, so a stray text fails the test just as a missing one does. The
  // results can be followed by hand: 6 - 4 = 2 kgf/cm2 is 20 m of water, and 16,61 t/h cooled by
  // 130 - 70 = 60 °C gives 0,997, written as 1,00 Gcal/h.
  std::map<std::string, std::string> expected{
      {"A1", "Проверка установленного элеватора"},
      {"A2", "Дата подбора 15.12.2026 время подбора10:30:00"},
      {"A4", "Исходные параметры:"},
      {"A6", "Давление на входе системы:"},
      {"B6", "6"},
      {"C6", "кг/см2"},
      {"A7", "Давление на выходе системы:"},
      {"B7", "4"},
      {"C7", "кгс/см2"},
      {"A8", "Температурный график:"},
      {"B8", "130/70"},
      {"C8", "°C"},
      {"A9", "Сопротивление системы:"},
      {"B9", "1,5"},
      {"C9", "м в.стб."},
      {"A10", "Типоразмер элеватора:"},
      {"B10", "ЭН-05"},
      {"A11", "Диаметр сопла:"},
      {"B11", "18,5"},
      {"C11", "мм"},
      {"A13", "Промежуточные расчеты:"},
      {"A14", "Располагаемый перепад на вводе = 20,00 м"},
      {"A15", "Расход сетевой воды через сопло = 16,61 т/час"},
      {"A16", "Коэффициент смешения = 1,25"},
      {"A17", "Температура воды после элеватора = 96,61 °C"},
      {"A18", "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час"},
      {"A20", "Объект не указан"},
      {"A22", "Расчетная температура после элеватора τ3:"},
      {"B22", "95"},
      {"C22", "°C"},
      {"A24", "Проверка работоспособности:"},
      {"A25", "Необходимый перепад для работы элеватора = 10,68 м"},
      {"A26", "Первое замечание"},
      {"A27", "Второе"},
      {"A29", "Расчетные формулы:"},
      {"A36", "Выполнил:"},
      {"A38", "Проверил:"},
      {"A40", "Дата:"},
  };
  for (std::size_t i = 0; i < report::kCheckFormulas.size(); ++i) {
    // The first formula goes to A30, right under its heading. A seventh would land on A36 and
    // replace the label expected there.
    expected["A" + std::to_string(30 + i)] = report::kCheckFormulas[i];
  }
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(sheet.cells.at("A12").horizontal, "right") << "the blank rows of the labels too";
  EXPECT_EQ(sheet.cells.at("A24").horizontal, "right");
  EXPECT_EQ(sheet.cells.at("A14").horizontal, "left");
}

// The optional design load stands under the nozzle when one was typed, as typed with its unit;
// blanks alone are no load and no row.
TEST(CheckSheet, DesignLoadIsAnInputRowOnlyWhenGiven) {
  sizing::CheckInputs inputs = WorkedExample();
  // Captures by reference, so each call builds the rows from the inputs as they stand at that
  // moment.
  const auto optional = [&] {
    return report::OptionalInputRows(inputs, UnitTexts(inputs), sizing::Calculated::Check);
  };
  const std::size_t withoutLoad = optional().size();
  for (const std::string blanks : {"", " \t "}) {
    inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = blanks;
    EXPECT_EQ(optional().size(), withoutLoad);
  }
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = "1,163";
  // Texts are indexed by InputName and units by UnitList, so the one load needs a cast from each
  // enum.
  inputs.units[static_cast<std::size_t>(UnitList::HeatLoad)] = Unit::Megawatt;
  const std::vector<report::SheetInput> rows = optional();
  // Stops the test on a wrong count, since front() and back() must not be called on an empty
  // vector.
  ASSERT_EQ(rows.size(), withoutLoad + 1);
  // Before τ3, which a check's sheet always states.
  EXPECT_EQ(rows.front().label, "Тепловая нагрузка:");
  EXPECT_EQ(rows.front().value, "1,163");
  EXPECT_EQ(rows.front().unit, "МВт");
  EXPECT_EQ(rows.back().label, "Расчетная температура после элеватора τ3:");
}

}  // namespace
}  // namespace report_test
