#include "window_fixture.h"

// Run by CTest under en_US, whose decimal separator is a point: the window's own default texts,
// written for a comma, are then refused, and the results are written with points.
namespace mainwindow::testing {
namespace {

using PointLocale = WindowTest;

TEST_F(PointLocale, SeparatorsFollowTheUsersSettings) {
  const sizing::Separators separators = form.NumberSeparators();
  EXPECT_EQ(separators.decimal, U'.');
  EXPECT_EQ(separators.thousands, U',');
}

TEST_F(PointLocale, DefaultTextsWithCommasAreRefused) {
  ChooseUnits(kFirstExampleUnits);
  PressSelect();
  const std::vector<SeenBox> seen = boxes.TakeSeen();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].text, "Неправильный ввод данных. Дробные числа вводятся через запятую!!!");
}

TEST_F(PointLocale, ResultsAreWrittenWithPoints) {
  ChooseUnits(kFirstExampleUnits);
  Type("edOutPressure", "3.8");
  Type("edHeatLoad", "0.08");
  PressSelect();
  const QStringList lines = ResultBoxLines();
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "Расход сетевой воды на отопление = 1.78 т/час");
  EXPECT_EQ(lines[4], "Диаметр сопла (воронки) = 10.71 мм");
}

}  // namespace
}  // namespace mainwindow::testing
