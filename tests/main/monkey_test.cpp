// A monkey in the real window: random clicks, keys and texts for a fixed number of events, every
// box answered with OK as it opens. The window must come through all of it still able to size the
// first worked example, and Print must have left only whole workbooks behind.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <vector>

#include "window_fixture.h"

namespace mainwindow::testing {
namespace {

constexpr std::uint32_t kSeed = 20261215;
constexpr int kEvents = 3000;

// Typing, moving between the controls, opening and leafing through the lists, confirming and
// cancelling. No key here opens a context menu, and Exit is never pressed: ending the program is
// what Exit is for.
constexpr std::array kKeys{
    Qt::Key_0,      Qt::Key_1,     Qt::Key_5,         Qt::Key_9,      Qt::Key_Comma,
    Qt::Key_Period, Qt::Key_Minus, Qt::Key_Plus,      Qt::Key_E,      Qt::Key_A,
    Qt::Key_Space,  Qt::Key_Tab,   Qt::Key_Backtab,   Qt::Key_Return, Qt::Key_Enter,
    Qt::Key_Escape, Qt::Key_Up,    Qt::Key_Down,      Qt::Key_PageUp, Qt::Key_PageDown,
    Qt::Key_Home,   Qt::Key_End,   Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_F4,
};

// Figures in every notation a user might try, the separators of other regions, words, the largest
// and smallest exponents, and nothing at all.
const QStringList kTexts{
    "4",
    "3,8",
    "115",
    "70",
    "0,08",
    "1",
    "0",
    "-5",
    "1e4932",
    "1e-4950",
    "1 000,5",
    "1\u00A0000,5",
    "1\u2009000",
    "1.5",
    "Inf",
    "nan",
    "=1+2",
    "абв",
    "",
    ",",
    "--1",
    "1,2,3",
    "99999999999999999999999999",
    "0,0000001",
    " 7 ",
    "1e400",
};

const std::array kEdits{"edInPressure", "edOutPressure", "edTemprHigh",
                        "edTemprLow",   "edHeatLoad",    "edPressureDrop"};

// Figures that fit each edit, in the order of kEdits, among them some whose sizing overflows: half
// of the texts come from here, so that runs often get past the checks to the arithmetic.
const std::array<QStringList, 6> kFittingTexts{{
    {"4", "6", "0,4", "1e4932"},
    {"3,8", "4", "0,38"},
    {"115", "150", "130"},
    {"70", "0", "94,99"},
    {"0,08", "1", "1e4932"},
    {"1", "1,5", "1e-4940"},
}};

const std::array kUnitLists{"cbInPressureUnits", "cbOutPressureUnits", "cbHeatLoadUnits",
                            "cbPressureDropUnits"};

enum class Action { Click, Key, Text, Unit, Select, Print };
// Relative weights, in the order of Action.
constexpr std::array kActionWeights{35, 30, 15, 10, 7, 3};

struct Tally {
  std::array<int, kActionWeights.size()> actions{};
  int skippedExit = 0;
};

class MonkeyTest : public WindowTest {
 protected:
  MonkeyTest() {
    report::Surroundings surroundings = report::SystemSurroundings();
    // Every Print a second later, so each one gets a name of its own at once.
    surroundings.now = [this] { return kStart.addSecs(prints++); };
    surroundings.documentsFolder = [this] { return documents.path(); };
    surroundings.refusedSheetsFolder = surroundings.documentsFolder;
    surroundings.open = [this](const QUrl&, const report::OpenerExited&) { return ++opened, true; };
    form.SetReportSurroundings(surroundings);
  }

  void Act(Action action) {
    switch (action) {
      case Action::Click:
        return ClickSomewhere();
      case Action::Key:
        return PressSomeKey();
      case Action::Text:
        return PutSomeText();
      case Action::Unit:
        return StepSomeUnitList();
      case Action::Select:
        return PressSelect();
      case Action::Print:
        return QTest::mouseClick(Find<QPushButton>("btnPrint"), Qt::LeftButton);
    }
  }

  void ClickSomewhere() {
    const QPoint point(Pick(form.width()), Pick(form.height()));
    QWidget* target = form.childAt(point);
    if (target == nullptr) target = &form;
    if (IsExit(target)) {
      ++tally.skippedExit;
      return;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form, point));
  }

  // An open list's popup takes the keys, as it does from a user's keyboard.
  void PressSomeKey() {
    const Qt::Key key = kKeys[Pick(kKeys.size())];
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    if (target == nullptr) target = &form;
    const bool pressesButton =
        key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (IsExit(target) && pressesButton) {
      ++tally.skippedExit;
      return;
    }
    QTest::keyClick(target, key);
  }

  // As a paste would: the whole text at once, in place of what the edit held.
  void PutSomeText() {
    const std::size_t which = Pick(kEdits.size());
    const QStringList& texts = Pick(2) == 0 ? kFittingTexts[which] : kTexts;
    QLineEdit* const edit = Find<QLineEdit>(kEdits[which]);
    edit->selectAll();
    edit->insert(texts[Pick(texts.size())]);
  }

  // The arrow keys on a closed list pick the next or the previous unit, as a user in a hurry does.
  void StepSomeUnitList() {
    QComboBox* const list = Find<QComboBox>(kUnitLists[Pick(kUnitLists.size())]);
    list->setFocus();
    QTest::keyClick(list, Pick(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
  }

  bool IsExit(const QWidget* widget) const { return widget == Find<QPushButton>("btnExit"); }

  template <class Size>
  Size Pick(Size count) {
    return std::uniform_int_distribution<Size>(0, count - 1)(random);
  }

  void CloseOpenLists() {
    while (QWidget* popup = QApplication::activePopupWidget())
      QTest::keyClick(popup, Qt::Key_Escape);
  }

  const QDateTime kStart{QDate(2026, 12, 15), QTime(10, 30)};
  QTemporaryDir documents;
  int prints = 0;
  int opened = 0;
  std::mt19937 random{kSeed};
  Tally tally;
};

TEST_F(MonkeyTest, WindowSurvivesRandomEventsAndStillSizesTheFirstExample) {
  std::discrete_distribution<int> actions(kActionWeights.begin(), kActionWeights.end());
  for (int event = 0; event < kEvents; ++event) {
    const int action = actions(random);
    ++tally.actions[static_cast<std::size_t>(action)];
    Act(static_cast<Action>(action));
  }
  const std::vector<SeenBox> seen = boxes.TakeSeen();
  const auto refusals = std::count_if(seen.begin(), seen.end(),
                                      [](const SeenBox& box) { return box.title == "Error"; });
  std::cout << "monkey: seed " << kSeed << ", " << kEvents << " events (clicks " << tally.actions[0]
            << ", keys " << tally.actions[1] << ", texts " << tally.actions[2] << ", unit steps "
            << tally.actions[3] << ", Select " << tally.actions[4] << ", Print " << tally.actions[5]
            << "), Exit left alone " << tally.skippedExit << " times; boxes answered: " << refusals
            << " refusals, " << seen.size() - refusals
            << " general error reports; workbooks written and opened: " << opened << '\n';

  CloseOpenLists();
  ChooseUnits(kFirstExampleUnits);
  const std::array defaults{"4", "3,8", "115", "70", "0,08", "1"};
  for (std::size_t i = 0; i < kEdits.size(); ++i) Type(kEdits[i], QString::fromUtf8(defaults[i]));
  PressSelect();
  EXPECT_EQ(ResultBoxLines(), kFirstExampleLines);
  EXPECT_TRUE(boxes.TakeSeen().empty());

  const QDir folder(documents.path());
  EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), opened)
      << "every workbook written was opened, and nothing else stays in the folder";
}

}  // namespace
}  // namespace mainwindow::testing
