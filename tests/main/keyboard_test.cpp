#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "window_fixture.h"

// Serving the keyboard user: the focus goes where a refusal points, Return presses a focused
// button, and stale results are told apart from fresh ones.
namespace mainwindow::testing {
namespace {

using KeyboardTest = WindowTest;

// Once the box has gone and the window is active again, as the desktop makes it.
bool FocusComesTo(QWidget* control) {
  control->window()->activateWindow();
  return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, 2000);
}

struct FocusRow {
  const char* name;
  UnitPositions units;
  std::vector<std::pair<const char*, const char*>> texts;
  const char* focused;
};

// Each row also breaks an input checked later, so the control named is the first at fault.
TEST_F(KeyboardTest, AfterARefusalTheControlAtFaultHasTheFocus) {
  const std::array rows{
      FocusRow{"resistance unit", {0, 0, 2, 0}, {}, "cbPressureDropUnits"},
      FocusRow{"inlet unit", {0, 0, 0, 1}, {}, "cbInPressureUnits"},
      FocusRow{"outlet unit", {1, 0, 0, 1}, {}, "cbOutPressureUnits"},
      FocusRow{"heat load unit", {1, 1, 0, 1}, {{"edTemprLow", "x"}}, "cbHeatLoadUnits"},
      FocusRow{"first text in parsing order",
               kFirstExampleUnits,
               {{"edInPressure", "x"}, {"edTemprLow", "7 0"}},
               "edTemprLow"},
      FocusRow{"schedule", kFirstExampleUnits, {{"edTemprLow", "95"}}, "edTemprHigh"},
      FocusRow{"heat load",
               kFirstExampleUnits,
               {{"edHeatLoad", "-1"}, {"edPressureDrop", "0"}},
               "edHeatLoad"},
      FocusRow{"resistance", kFirstExampleUnits, {{"edPressureDrop", "0"}}, "edPressureDrop"},
      FocusRow{"pressure", kFirstExampleUnits, {{"edOutPressure", "5"}}, "edOutPressure"},
  };
  for (const FocusRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::pair<const char*, QString>> typed;
    for (const auto& [edit, text] : row.texts) {
      typed.emplace_back(edit, Find<QLineEdit>(edit)->text());
      Type(edit, QString::fromUtf8(text));
    }
    ChooseUnits(row.units);
    PressSelect();
    ASSERT_EQ(boxes.TakeSeen().size(), 1U);

    QWidget* const control = Find<QWidget>(row.focused);
    EXPECT_TRUE(FocusComesTo(control));
    if (auto* const edit = qobject_cast<QLineEdit*>(control)) {
      EXPECT_EQ(edit->selectedText(), edit->text()) << "its text is selected to be typed over";
    }
    for (const auto& [edit, text] : typed) Type(edit, text);
  }
}

// The code the event loop ends with once the key is pressed on the button; a key that presses
// nothing leaves the loop running, which ends it after a while with kStillRunning.
constexpr int kStillRunning = -1;
int ExitCodeAfterKeyOn(QPushButton* button, Qt::Key key) {
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, button,
                   [] { QCoreApplication::exit(kStillRunning); });
  giveUp.start(2000);
  return ExitCodeOfEventLoopAfter(button, [button, key] { QTest::keyClick(button, key); });
}

// The window is not a dialog, where Qt's buttons answer Return by themselves.
TEST_F(KeyboardTest, ReturnAndEnterPressTheFocusedButton) {
  QTemporaryDir documents;
  int opened = 0;
  report::Surroundings surroundings = report::SystemSurroundings();
  surroundings.documentsFolder = [&documents] { return documents.path(); };
  surroundings.refusedSheetsFolder = surroundings.documentsFolder;
  surroundings.open = [&opened](const QUrl&, const report::OpenerExited&) {
    return ++opened, true;
  };
  form.SetReportSurroundings(surroundings);
  ChooseUnits(kFirstExampleUnits);

  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    Find<QPlainTextEdit>("memoResult")->clear();
    QPushButton* const select = Find<QPushButton>("btnChoice");
    select->setFocus();
    QTest::keyClick(select, key);
    EXPECT_EQ(ResultBoxLines(), kFirstExampleLines);

    const int openedBefore = opened;
    QPushButton* const print = Find<QPushButton>("btnPrint");
    print->setFocus();
    QTest::keyClick(print, key);
    EXPECT_EQ(opened, openedBefore + 1);

    QPushButton* const exit = Find<QPushButton>("btnExit");
    exit->setFocus();
    EXPECT_EQ(ExitCodeAfterKeyOn(exit, key), 0);
    EXPECT_FALSE(form.isVisible());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  EXPECT_TRUE(boxes.TakeSeen().empty());
}

// The palette's colour for text as the box draws it now.
QColor TextColour(const QPlainTextEdit& box) {
  return box.palette().color(QPalette::Active, QPalette::Text);
}

TEST_F(KeyboardTest, ResultLinesAreDimmedOnceAnInputChangesUntilTheNextRun) {
  QPlainTextEdit* const box = Find<QPlainTextEdit>("memoResult");
  const QColor normal = TextColour(*box);
  const QColor dimmed = box->palette().color(QPalette::Disabled, QPalette::Text);
  ASSERT_NE(normal, dimmed);

  const std::array<std::pair<const char*, std::function<void()>>, 3> changes{{
      {"an edit", [this] { QTest::keyClick(Find<QLineEdit>("edHeatLoad"), Qt::Key_1); }},
      {"a unit", [this] { Find<QComboBox>("cbHeatLoadUnits")->setCurrentIndex(1); }},
      {"the return temperature", [this] { Type("edTemprLow", "71"); }},
  }};
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ChooseUnits(kFirstExampleUnits);
    Type("edHeatLoad", "0,08");
    Type("edTemprLow", "70");
    PressSelect();
    ASSERT_EQ(TextColour(*box), normal);

    change();
    EXPECT_EQ(TextColour(*box), dimmed);
    EXPECT_EQ(ResultBoxLines(), kFirstExampleLines) << "the lines themselves are untouched";
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
  }
  PressSelect();
  boxes.TakeSeen();
  EXPECT_EQ(TextColour(*box), normal);
}

}  // namespace
}  // namespace mainwindow::testing
