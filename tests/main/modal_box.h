#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "qstring_printer.h"

namespace mainwindow::testing {

// What a test saw of a modal message box before it answered it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
};

using BoxAnswer = std::function<void(QMessageBox&)>;

BoxAnswer ClickButton(const QString& text);
BoxAnswer PressKey(Qt::Key key);
// Closes the box as its title bar's close box does.
BoxAnswer CloseBox();

// Answers every modal message box that opens while it exists, the way a user would, and keeps
// what each box showed. The boxes run their own event loops, so the answers come from a timer that
// watches the application's active modal widget.
class ModalBoxAnswerer {
 public:
  explicit ModalBoxAnswerer(BoxAnswer answer);

  void SetAnswer(BoxAnswer next) { answer = std::move(next); }
  // The boxes seen since the last call.
  std::vector<SeenBox> TakeSeen() { return std::exchange(seen, {}); }

 private:
  void AnswerOpenBox();

  BoxAnswer answer;
  QTimer timer;
  QPointer<QMessageBox> lastAnswered;
  std::vector<SeenBox> seen;
};

}  // namespace mainwindow::testing
