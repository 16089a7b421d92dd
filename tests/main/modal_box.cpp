/*
 * Polls every 10 ms for an active modal message box, records what it shows and then runs the
 * chosen answer on it, which works because the box's own event loop keeps timers running.
 */
#include "modal_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace mainwindow::testing {

BoxAnswer ClickButton(const QString& text) {
  return [text](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == text) return QTest::mouseClick(button, Qt::LeftButton);
    }
    // Fails the test but still closes the box, as its caller would otherwise wait forever.
    ADD_FAILURE() << "the box has no button " << text.toStdString();
    box.close();
  };
}

BoxAnswer PressKey(Qt::Key key) {
  return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
}

BoxAnswer CloseBox() {
  return [](QMessageBox& box) { box.close(); };
}

ModalBoxAnswerer::ModalBoxAnswerer(BoxAnswer answer) : answer(std::move(answer)) {
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, &timer, [this] { AnswerOpenBox(); });
  timer.start();
}

void ModalBoxAnswerer::AnswerOpenBox() {
  auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible() || box == lastAnswered) return;
  // Set before answering, so that later ticks skip a box that is still open. The QPointer turns
  // null when the box is destroyed, so a new box at the same address is still answered.
  lastAnswered = box;
  SeenBox shown{box->windowTitle(), box->text(), box->icon(), {}, {}};
  for (const QAbstractButton* button : box->buttons()) shown.buttons << button->text();
  if (box->defaultButton() != nullptr) shown.defaultButton = box->defaultButton()->text();
  seen.push_back(shown);
  answer(*box);
}

}  // namespace mainwindow::testing
