/*
 * Opens the real error box and the general error report and checks what they show and what each
 * way of closing them returns. A modal box blocks its caller until it closes, so each test that
 * opens one first creates a ModalBoxAnswerer, and reads what was seen once the call has returned.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <array>
#include <stdexcept>

#include "main/application.h"
#include "main/messageboxes.h"
#include "modal_box.h"

namespace mainwindow::testing {
namespace {

// One way of closing the report; answer is run on the open box.
struct AnswerRow {
  const char* name;
  BoxAnswer answer;
  ErrorReportAnswer expected;
};

TEST(ErrorBox, ShowsTheTextUnderErrorWithOneOkButton) {
  ModalBoxAnswerer answerer(PressKey(Qt::Key_Return));
  ShowErrorBox(nullptr, "Неправильное давление");
  const std::vector<SeenBox> seen = answerer.TakeSeen();
  ASSERT_EQ(seen.size(), 1U);
  const SeenBox& box = seen[0];
  EXPECT_EQ(box.title, "Error");
  EXPECT_EQ(box.text, "Неправильное давление");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  // Button texts are compared raw, with the ampersand that marks the shortcut letter.
  EXPECT_EQ(box.buttons, QStringList{"&OK"});
  EXPECT_EQ(box.defaultButton, "&OK");
}

// The box returns however the user closes it; a way that did not close it would hang here.
TEST(ErrorBox, ClosesByEscapeAndByItsCloseBox) {
  for (const BoxAnswer& answer : {PressKey(Qt::Key_Escape), CloseBox()}) {
    ModalBoxAnswerer answerer(answer);
    ShowErrorBox(nullptr, "Неправильная тепловая нагрузка");
    EXPECT_EQ(answerer.TakeSeen().size(), 1U);
  }
}

// Closing the report without choosing a button must count as OK, so that a stray Escape does not
// end the program.
TEST(GeneralErrorReport, OnlyAbortEndsTheProgram) {
  const std::array rows{
      AnswerRow{"OK", ClickButton("&OK"), ErrorReportAnswer::Ignore},
      AnswerRow{"Enter", PressKey(Qt::Key_Return), ErrorReportAnswer::Ignore},
      AnswerRow{"Escape", PressKey(Qt::Key_Escape), ErrorReportAnswer::Ignore},
      AnswerRow{"close box", CloseBox(), ErrorReportAnswer::Ignore},
      AnswerRow{"Abort", ClickButton("Abort"), ErrorReportAnswer::Abort},
  };
  for (const AnswerRow& row : rows) {
    SCOPED_TRACE(row.name);
    ModalBoxAnswerer answerer(row.answer);
    EXPECT_EQ(AskIgnoreOrAbort(nullptr, "elevator-sizer", "Division by zero."), row.expected);
    EXPECT_EQ(answerer.TakeSeen().size(), 1U);
  }
}

// A full stop is added only where the message lacks one.
TEST(GeneralErrorReport, TextEndsTheMessageWithOneFullStop) {
  const QString advice =
      "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
  EXPECT_EQ(GeneralErrorText("Division by zero"), "Division by zero." + advice);
  EXPECT_EQ(GeneralErrorText("Out of bounds."), "Out of bounds." + advice);
}

// The window's commands report their own errors; the application catches whatever else escapes
// an event handler.
class FailingObject : public QObject {
 public:
  bool event(QEvent*) override { throw std::out_of_range("Out of bounds."); }
};

TEST(GeneralErrorReport, CatchesAnErrorEscapingAnyEventHandler) {
  ModalBoxAnswerer answerer(ClickButton("&OK"));
  FailingObject failing;
  QEvent event(QEvent::User);
  // sendEvent() passes through the application's notify(), where an exception can be caught;
  // calling failing.event() directly would throw into the test.
  QCoreApplication::sendEvent(&failing, &event);
  const std::vector<SeenBox> seen = answerer.TakeSeen();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].title, "main_tests");
  EXPECT_EQ(seen[0].text, GeneralErrorText("Out of bounds."));
}

TEST(GeneralErrorReport, IsTitledWithTheProgramFileName) {
  EXPECT_EQ(Application::Title(), "main_tests");
}

}  // namespace
}  // namespace mainwindow::testing
