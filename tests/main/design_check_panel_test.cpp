#include <QScrollBar>
#include <QTemporaryDir>

#include "window_fixture.h"

// The failed design checks of a sizing, shown over the free lower part of the result box.
namespace mainwindow::testing {
namespace {

const QString kHeadShort =
    QStringLiteral("Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м");

class DesignWarningTest : public WindowTest {
 protected:
  void TypeTheDefaults() const {
    const std::array<std::pair<const char*, const char*>, 6> defaults{{{"edInPressure", "4"},
                                                                       {"edOutPressure", "3,8"},
                                                                       {"edTemprHigh", "115"},
                                                                       {"edTemprLow", "70"},
                                                                       {"edHeatLoad", "0,08"},
                                                                       {"edPressureDrop", "1"}}};
    for (const auto& [edit, text] : defaults) Type(edit, QString::fromUtf8(text));
  }

  void SizeTheFirstExample() const {
    ChooseUnits(kFirstExampleUnits);
    PressSelect();
    ASSERT_EQ(ResultBoxLines(), kFirstExampleLines);
    ASSERT_TRUE(DesignWarning()->isVisible());
  }
};

TEST_F(DesignWarningTest, DefaultsShowTheShortHeadBelowTheNineLines) {
  // Its icon costs a search of the icon theme, which start-up does not wait for.
  EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("designWarning")), nullptr)
      << "the panel is built at the first failed check, not with the window";
  SizeTheFirstExample();
  EXPECT_TRUE(boxes.TakeSeen().empty()) << "a failed check is no modal box";
  EXPECT_EQ(DesignWarningText(), kHeadShort);
  EXPECT_FALSE(DesignWarning()->accessibleName().isEmpty());
  EXPECT_EQ(DesignWarning()->accessibleDescription(), kHeadShort);

  const QPlainTextEdit* const box = Find<QPlainTextEdit>("memoResult");
  EXPECT_TRUE(box->contentsRect().contains(DesignWarning()->geometry()));
  EXPECT_EQ(DesignWarning()->geometry().bottom(), box->contentsRect().bottom());
  EXPECT_LT(BottomOfLastResultLine(), DesignWarning()->geometry().top()) << "no line is covered";
  EXPECT_EQ(box->verticalScrollBar()->value(), 0) << "the first line is in view";
}

// The run after one with a failed check hides it again, whatever ends that run.
TEST_F(DesignWarningTest, NextRunWithoutFailedCheckHidesIt) {
  struct Case {
    const char* name;
    UnitPositions units;
    std::vector<std::pair<const char*, const char*>> texts;
    std::size_t boxesShown;
  };
  const std::array cases{
      Case{"all checks pass",
           {3, 3, 2, 1},
           {{"edInPressure", "6"},
            {"edOutPressure", "4"},
            {"edTemprHigh", "130"},
            {"edHeatLoad", "1"},
            {"edPressureDrop", "1,5"}},
           0},
      Case{"refusal", kFirstExampleUnits, {{"edTemprLow", "95"}}, 1},
      Case{"arithmetic fault", {2, 1, 2, 1}, {{"edInPressure", "1e4931"}}, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TypeTheDefaults();
    SizeTheFirstExample();

    ChooseUnits(row.units);
    for (const auto& [edit, text] : row.texts) Type(edit, QString::fromUtf8(text));
    PressSelect();
    EXPECT_EQ(boxes.TakeSeen().size(), row.boxesShown);
    EXPECT_FALSE(DesignWarning()->isVisible());
  }
}

TEST_F(DesignWarningTest, PrintShowsTheChecksOfItsOwnSizing) {
  QTemporaryDir documents;
  report::Surroundings surroundings = report::SystemSurroundings();
  surroundings.documentsFolder = [&documents] { return documents.path(); };
  surroundings.refusedSheetsFolder = surroundings.documentsFolder;
  surroundings.open = [](const QUrl&, const report::OpenerExited&) { return true; };
  form.SetReportSurroundings(surroundings);
  ChooseUnits(kFirstExampleUnits);
  QTest::mouseClick(Find<QPushButton>("btnPrint"), Qt::LeftButton);
  EXPECT_TRUE(boxes.TakeSeen().empty());
  EXPECT_TRUE(DesignWarning()->isVisible());
  EXPECT_EQ(DesignWarningText(), kHeadShort);
}

// A verdict that names no size says why beside it, and what to install: ЭН-00, the nearest size,
// which mixes more than the design, behind an orifice that burns the head above twice its need.
TEST_F(DesignWarningTest, NoSizeFitsShowsTheThroatBelowTheSmallestSize) {
  ChooseUnits(kFirstExampleUnits);
  Type("edInPressure", "6");
  Type("edOutPressure", "3");
  Type("edPressureDrop", "1,5");
  PressSelect();
  ASSERT_EQ(ResultBoxLines().size(), 9);
  EXPECT_EQ(ResultBoxLines().back(), "Для Ваших параметров регулирующий гидроэлеватор не плдходит");
  EXPECT_EQ(DesignWarningText(),
            "Горловина 13,74 мм меньше, чем у самого малого элеватора ЭН-00 (15,00 мм)\n"
            "Элеватор ЭН-00 с горловиной 15,00 мм подмешивает больше расчетного: после него "
            "90,57 °C вместо 95,00 °C\n"
            "К установке ЭН-00, сопло 6,6 мм, дроссельная шайба 1 × 6,5 мм");
}

// A design that closes with the larger size says what to install, and why not the verdict's.
TEST_F(DesignWarningTest, TheSizeToInstallOtherThanTheVerdictsIsOneLine) {
  ChooseUnits({3, 3, 2, 1});
  Type("edInPressure", "10");
  Type("edOutPressure", "4");
  Type("edTemprHigh", "150");
  Type("edHeatLoad", "0,35");
  Type("edPressureDrop", "1,5");
  PressSelect();
  ASSERT_EQ(ResultBoxLines().back(),
            "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-02");
  EXPECT_EQ(DesignWarningText(),
            "К установке ЭН-03, сопло 7,8 мм, дроссельная шайба 1 × 10,3 мм: ЭН-02 по подбору "
            "подмешивает меньше расчетного, 102,69 °C вместо 95,00 °C");
}

// The elevator to install, ЭН-04 with the nozzle cut down to 20,0 mm, gives 99,25 °C where the
// design asks for 95 °C: more than the 3 % the operating rules allow.
TEST_F(DesignWarningTest, AnInstalledElevatorMixingTooLittleIsAFailedCheck) {
  // The third worked example at 0,6 over 0,58 MPa: the same head and elevator, and an inlet high
  // enough for 150 °C not to boil, so the check of the elevator to install is the panel's last.
  ChooseUnits({2, 2, 2, 1});
  Type("edInPressure", "0,6");
  Type("edOutPressure", "0,58");
  Type("edTemprHigh", "150");
  Type("edHeatLoad", "0,5");
  PressSelect();
  ASSERT_EQ(ResultBoxLines().size(), 9);
  EXPECT_TRUE(DesignWarning()->isVisible());
  EXPECT_TRUE(DesignWarningText().endsWith(
      QStringLiteral("Элеватор ЭН-04 с горловиной 35,00 мм подмешивает меньше расчетного: после "
                     "него 99,25 °C вместо 95,00 °C")))
      << DesignWarningText().toStdString();
}

// When the lines and the checks do not both fit, the box keeps its verdict in view above the
// checks; the first lines are a scroll away, and none is hidden under the panel.
TEST_F(DesignWarningTest, SeveralChecksEachOnItsOwnLineAndNoLineCovered) {
  ChooseUnits(kFirstExampleUnits);
  Type("edTemprHigh", "160");
  PressSelect();
  EXPECT_EQ(DesignWarningText(),
            "Располагаемого перепада недостаточно: 2,04 м при необходимых 18,14 м\n"
            "Температура сетевой воды 160,00 °C выше допустимой для элеватора 150,00 °C\n"
            "Давления на входе 40,79 м недостаточно, чтобы вода при 160,00 °C не вскипала: нужно "
            "не менее 57,70 м");
  EXPECT_LT(BottomOfLastResultLine(), DesignWarning()->geometry().top());
  EXPECT_GE(BottomOfLastResultLine(), DesignWarning()->geometry().top() - 20)
      << "the verdict is shown";
  EXPECT_EQ(ResultBoxLines().size(), 9) << "the lines themselves are untouched";
}

}  // namespace
}  // namespace mainwindow::testing
