#include "window_fixture.h"

// Run by CTest under en_US and under C.UTF-8, whose decimal separator is a point: the default
// texts are written with it, so the first Select sizes them, and the results and the design checks
// are written with points.
namespace mainwindow::testing {
namespace {

using PointLocale = WindowTest;

TEST_F(PointLocale, SeparatorsFollowTheUsersSettings) {
  const sizing::Separators separators = form.NumberSeparators();
  EXPECT_EQ(separators.decimal, U'.');
  EXPECT_EQ(separators.thousands, U',');
}

TEST_F(PointLocale, DefaultTextsAreWrittenWithAPointAndSized) {
  QStringList defaults;
  for (const char* edit : {"edInPressure", "edOutPressure", "edTemprHigh", "edTemprLow",
                           "edHeatLoad", "edPressureDrop"}) {
    defaults << Find<QLineEdit>(edit)->text();
  }
  EXPECT_EQ(defaults, QStringList({"4", "3.8", "115", "70", "0.08", "1"}));

  ChooseUnits(kFirstExampleUnits);
  PressSelect();
  EXPECT_TRUE(boxes.TakeSeen().empty());
  QStringList expected = kFirstExampleLines;
  for (QString& line : expected) line.replace(u',', u'.');
  EXPECT_EQ(ResultBoxLines(), expected);
  EXPECT_EQ(DesignWarningText(),
            "Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м");
}

// The established advice, to type a comma, would be refused here too.
TEST_F(PointLocale, ACommaIsRefusedWithAdviceToTypeAPoint) {
  ChooseUnits(kFirstExampleUnits);
  Type("edOutPressure", "3,8");
  PressSelect();
  const std::vector<SeenBox> seen = boxes.TakeSeen();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].text, "Неправильный ввод данных. Дробные числа вводятся через точку!!!");
}

}  // namespace
}  // namespace mainwindow::testing
