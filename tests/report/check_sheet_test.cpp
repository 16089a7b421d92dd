#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "report/workbook.h"
#include "report/xlsxwriter_library.h"
#include "sheet_dump.h"
#include "sizing/check_installed.h"

namespace report_test {
namespace {

using sizing::CheckField;
using sizing::Unit;
using sizing::UnitList;

// The check calculation's hand-worked example: ЭН-05 with an 18,5 mm nozzle.
sizing::CheckInputs WorkedExample() {
  sizing::CheckInputs inputs;
  inputs.texts = {"6", "4", "130", "70", "1,5", "ЭН-05", "18,5"};
  inputs.units = {Unit::KgfPerSquareCentimetre, Unit::KgfPerSquareCentimetre, Unit::None,
                  Unit::MetreOfWater};
  inputs.separators = {U',', U' '};
  return inputs;
}

report::UnitTexts UnitTexts(const sizing::CheckInputs& inputs) {
  report::UnitTexts texts;
  for (std::size_t list = 0; list < texts.size(); ++list) {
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
  report::SheetContent content{report::kCheckSheet, "Дата подбора 15.12.2026 время подбора10:30:00",
                               report::CheckInputRows(inputs, UnitTexts(inputs)), outcome.lines,
                               report::DesignCheck{"10,68", {"Первое замечание", "Второе"}}};
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("check.xlsx"));
  report::WriteWorkbook(report::LoadXlsxWriter(), content, path.toStdString(), 1'797'000'000);

  const SheetDump sheet = ReadWorkbook(path);
  EXPECT_EQ(sheet.sheets, std::vector<std::string>{"Проверка ЭН"});
  std::map<std::string, std::string> texts;
  for (const auto& [address, cell] : sheet.cells) {
    if (!cell.text.empty()) texts[address] = cell.text;
  }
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
      {"A9", "Расчетная температура τ3:"},
      {"B9", "95,00"},
      {"C9", "°C"},
      {"A10", "Сопротивление системы:"},
      {"B10", "1,5"},
      {"C10", "м в.стб."},
      {"A11", "Типоразмер элеватора:"},
      {"B11", "ЭН-05"},
      {"A12", "Диаметр сопла:"},
      {"B12", "18,5"},
      {"C12", "мм"},
      {"A14", "Промежуточные расчеты:"},
      {"A15", "Располагаемый перепад на вводе = 20,00 м"},
      {"A16", "Расход сетевой воды через сопло = 16,61 т/час"},
      {"A17", "Коэффициент смешения = 1,25"},
      {"A18", "Температура воды после элеватора = 96,61 °C"},
      {"A19", "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час"},
      {"A21", "Объект не указан"},
      {"A23", "Проверка работоспособности:"},
      {"A24", "Необходимый перепад для работы элеватора = 10,68 м"},
      {"A25", "Первое замечание"},
      {"A26", "Второе"},
      {"A28", "Расчетные формулы:"},
      {"A35", "Выполнил:"},
      {"A37", "Проверил:"},
      {"A39", "Дата:"},
  };
  for (std::size_t i = 0; i < report::kCheckFormulas.size(); ++i) {
    expected["A" + std::to_string(29 + i)] = report::kCheckFormulas[i];
  }
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(sheet.cells.at("A13").horizontal, "right") << "the blank rows of the labels too";
  EXPECT_EQ(sheet.cells.at("A23").horizontal, "right");
  EXPECT_EQ(sheet.cells.at("A15").horizontal, "left");
}

// The optional design load stands under the nozzle when one was typed, as typed with its unit;
// blanks alone are no load and no row.
TEST(CheckSheet, DesignLoadIsAnInputRowOnlyWhenGiven) {
  sizing::CheckInputs inputs = WorkedExample();
  const std::size_t withoutLoad = report::CheckInputRows(inputs, UnitTexts(inputs)).size();
  for (const std::string blanks : {"", " \t "}) {
    inputs.texts[static_cast<std::size_t>(CheckField::HeatLoad)] = blanks;
    EXPECT_EQ(report::CheckInputRows(inputs, UnitTexts(inputs)).size(), withoutLoad);
  }
  inputs.texts[static_cast<std::size_t>(CheckField::HeatLoad)] = "1,163";
  inputs.units[static_cast<std::size_t>(UnitList::HeatLoad)] = Unit::Megawatt;
  const std::vector<report::InputRow> rows = report::CheckInputRows(inputs, UnitTexts(inputs));
  ASSERT_EQ(rows.size(), withoutLoad + 1);
  EXPECT_EQ(rows.back().label, "Тепловая нагрузка:");
  EXPECT_EQ(rows.back().value, "1,163");
  EXPECT_EQ(rows.back().unit, "МВт");
}

}  // namespace
}  // namespace report_test
