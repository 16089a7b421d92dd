#pragma once

#include <QString>

class QWidget;

namespace mainwindow {

// The box in which the sizing refuses wrong input: titled "Error", one OK button. Escape and the
// close box close it like OK; it returns once the user has closed it.
void ShowErrorBox(QWidget* parent, const QString& text);

enum class ErrorReportAnswer { Ignore, Abort };

// The general error report's box: OK (the default, also Escape and the close box) or Abort.
ErrorReportAnswer AskIgnoreOrAbort(QWidget* parent, const QString& title, const QString& text);

}  // namespace mainwindow
