#include "main/messageboxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace mainwindow {
namespace {

// Both boxes show an error icon and offer OK as the default answer, which Escape and the close box
// give too. QMessageBox's standard OK would follow the platform's translation; these texts are
// fixed.
QPushButton* PrepareErrorBox(QMessageBox& box, const QString& title, const QString& text) {
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(title);
  box.setText(text);
  QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  return ok;
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  PrepareErrorBox(box, QStringLiteral("Error"), text);
  box.exec();
}

ErrorReportAnswer AskIgnoreOrAbort(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(parent);
  PrepareErrorBox(box, title, text);
  const QPushButton* abort = box.addButton(QStringLiteral("Abort"), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == abort ? ErrorReportAnswer::Abort : ErrorReportAnswer::Ignore;
}

}  // namespace mainwindow
