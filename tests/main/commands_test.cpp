/*
 * Drives the window through its own controls: a test chooses units, types texts, runs a command,
 * then compares the message boxes seen and the lines left in the result box. The form, the
 * recorded boxes and the helpers come from WindowTest. TakeSeen hands over the boxes since the
 * last call, which lets the loops expect exactly one box per pass. The tests of ending the program
 * run their command inside an event loop and check its exit code.
 */
#include <array>

#include "main/application.h"
#include "window_fixture.h"

namespace mainwindow::testing {
namespace {

class CommandsTest : public WindowTest {
 protected:
  // An inlet pressure that is finite as typed but too large once converted to metres of water:
  // the sizing has written two lines when it fails.
  void EnterAnOverflowingInletPressure() const {
    // Only the inlet unit differs from the first worked example. The largest extended number is
    // about 1.19e4932, so 1e4931 can be read, and in bar, times about 10, it would still fit; the
    // unit at position 2 has to take it past the limit.
    ChooseUnits({2, 1, 2, 1});
    Type("edInPressure", "1e4931");
  }
};

const QString kOverflowReport =
    "Floating point overflow.\n\n"
    "Press OK to ignore and risk data corruption.\n"
    "Press Abort to kill the program.";

TEST_F(CommandsTest, SelectAtOnceAsksForTheResistanceUnitInAnErrorBox) {
  PressSelect();
  const std::vector<SeenBox> seen = boxes.TakeSeen();
  // ASSERT, not EXPECT, because the lines below read seen[0], which an empty vector does not have.
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].title, "Error");
  EXPECT_EQ(seen[0].text, "Выберите величну сопротивления системы");
  EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(seen[0].buttons, QStringList{"&OK"});
  EXPECT_TRUE(ResultBoxLines().isEmpty());
}

TEST_F(CommandsTest, SelectWithTheFirstWorkedExampleWritesTheNineLines) {
  ChooseUnits(kFirstExampleUnits);
  PressSelect();
  EXPECT_TRUE(boxes.TakeSeen().empty());
  EXPECT_EQ(ResultBoxLines(), kFirstExampleLines);
}

TEST_F(CommandsTest, EnterInAnInputFieldRunsSelect) {
  ChooseUnits(kFirstExampleUnits);
  for (const char* field : {"edInPressure", "edTemprLow", "edPressureDrop", "cbHeatLoadUnits"}) {
    SCOPED_TRACE(field);
    // Cleared before each key press, so lines written for the previous field cannot pass for this
    // one's.
    Find<QPlainTextEdit>("memoResult")->clear();
    QWidget* const control = Find<QWidget>(field);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(ResultBoxLines(), kFirstExampleLines);
  }
  EXPECT_TRUE(boxes.TakeSeen().empty());
}

// With valid units chosen, a Select run by mistake would write the nine lines; the lone line break
// shows that the key stayed in the box.
TEST_F(CommandsTest, EnterInTheResultBoxStartsANewLineThere) {
  QPlainTextEdit* const box = Find<QPlainTextEdit>("memoResult");
  ChooseUnits(kFirstExampleUnits);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->toPlainText(), "\n");
}

// One change to the first worked example, the message it must bring and the lines that remain
// afterwards.
struct RefusalRow {
  const char* name;
  UnitPositions units;
  const char* edit;
  const char* text;
  const char* message;
  QStringList linesLeft;
};

// Every refusal starts from a full result, so a refusal that forgot to clear it would show.
TEST_F(CommandsTest, ARefusalLeavesTheResultBoxAsTheSizingLeftIt) {
  // The first row retypes the default "4", so only its unit position 0 causes the refusal. The
  // first three rows are refused before a line is written; equal pressures, 4 and 4, only after
  // the third line has shown a head of 0,00 м.
  const std::array rows{
      RefusalRow{"pressure unit",
                 {0, 1, 2, 1},
                 "edInPressure",
                 "4",
                 "Выберите величну измерения давления",
                 {}},
      RefusalRow{"point instead of comma",
                 kFirstExampleUnits,
                 "edOutPressure",
                 "3.8",
                 "Неправильный ввод данных. Дробные числа вводятся через запятую!!!",
                 {}},
      RefusalRow{"return at 95",
                 kFirstExampleUnits,
                 "edTemprLow",
                 "95",
                 "Неправильный температурный график",
                 {}},
      RefusalRow{"equal pressures",
                 kFirstExampleUnits,
                 "edOutPressure",
                 "4",
                 "Неправильное давление",
                 {kFirstExampleLines[0], kFirstExampleLines[1],
                  "Располагаемый перепад на вводе = 0,00 м"}},
  };
  for (const RefusalRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Kept so that the end of the pass can put it back: each row must change the first worked
    // example alone, not on top of the row before.
    const QString typed = Find<QLineEdit>(row.edit)->text();
    ChooseUnits(kFirstExampleUnits);
    PressSelect();
    ASSERT_EQ(ResultBoxLines(), kFirstExampleLines);

    ChooseUnits(row.units);
    Type(row.edit, QString::fromUtf8(row.text));
    PressSelect();
    const std::vector<SeenBox> seen = boxes.TakeSeen();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, QString::fromUtf8(row.message));
    EXPECT_EQ(ResultBoxLines(), row.linesLeft);
    Type(row.edit, typed);
  }
}

TEST_F(CommandsTest, AnOverflowReachesTheGeneralErrorReport) {
  EnterAnOverflowingInletPressure();
  PressSelect();
  const std::vector<SeenBox> seen = boxes.TakeSeen();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].title, "main_tests");
  EXPECT_EQ(seen[0].text, kOverflowReport);
  EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(seen[0].buttons.size(), 2);
  // Looked up by text, not by position, since Qt orders a message box's buttons by platform style.
  EXPECT_TRUE(seen[0].buttons.contains("&OK") && seen[0].buttons.contains("Abort"));
  EXPECT_EQ(seen[0].defaultButton, "&OK");
}

// OK, Escape and the close box all go back to the window as the failed command left it, and the
// window takes the next command.
TEST_F(CommandsTest, AfterTheGeneralErrorReportTheWindowGoesOn) {
  const std::array answers{std::pair{"OK", ClickButton("&OK")},
                           std::pair{"Escape", PressKey(Qt::Key_Escape)},
                           std::pair{"close box", CloseBox()}};
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    // Set before Select is pressed, because the box has already been shown and recorded when
    // PressSelect returns.
    boxes.SetAnswer(answer);
    EnterAnOverflowingInletPressure();
    PressSelect();
    const std::vector<SeenBox> seen = boxes.TakeSeen();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, kOverflowReport);
    EXPECT_TRUE(form.isVisible());
    // The inlet pressure first matters in the third line, so the two lines written before the
    // overflow equal the example's.
    EXPECT_EQ(ResultBoxLines(), kFirstExampleLines.first(2));

    // Back to the example's own inlet pressure, so that a full result proves the window still
    // works.
    Type("edInPressure", "4");
    ChooseUnits(kFirstExampleUnits);
    PressSelect();
    EXPECT_EQ(ResultBoxLines(), kFirstExampleLines);
  }
}

TEST_F(CommandsTest, AbortInTheGeneralErrorReportEndsTheProgramAsAFailure) {
  boxes.SetAnswer(ClickButton("Abort"));
  EnterAnOverflowingInletPressure();
  EXPECT_EQ(ExitCodeOfEventLoopAfter(&form, [this] { PressSelect(); }), kAbortExitCode);
  // The check above compares with the constant by name; this one pins its value.
  EXPECT_EQ(kAbortExitCode, 1);
  EXPECT_EQ(boxes.TakeSeen().size(), 1U);
}

TEST_F(CommandsTest, ExitEndsTheProgramWithoutAQuestion) {
  // A finished result is in the box first, so leaving it behind must not raise a question either.
  ChooseUnits(kFirstExampleUnits);
  PressSelect();
  const int code = ExitCodeOfEventLoopAfter(
      &form, [this] { QTest::mouseClick(Find<QPushButton>("btnExit"), Qt::LeftButton); });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(boxes.TakeSeen().empty());
}

TEST_F(CommandsTest, ClosingTheWindowEndsTheProgram) {
  EXPECT_EQ(ExitCodeOfEventLoopAfter(&form, [this] { form.close(); }), 0);
  EXPECT_FALSE(form.isVisible());
}

// The tests run under ru_RU, whose thousands separator is a no-break space.
TEST_F(CommandsTest, NumberSeparatorsAreTheUsersRegionalOnes) {
  const sizing::Separators separators = form.NumberSeparators();
  // The same comma is why "3.8" is refused above.
  EXPECT_EQ(separators.decimal, U',');
  EXPECT_EQ(separators.thousands, U'\u00A0');
}

}  // namespace
}  // namespace mainwindow::testing
