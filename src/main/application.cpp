#include "main/application.h"

#include <QFileInfo>
#include <exception>

#include "main/messageboxes.h"

namespace mainwindow {

QString GeneralErrorText(const QString& message) {
  const QString sentence = message.endsWith(u'.') ? message : message + u'.';
  return sentence + QStringLiteral(
                        "\n\nPress OK to ignore and risk data corruption.\n"
                        "Press Abort to kill the program.");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
    return true;
  }
}

QString Application::Title() { return QFileInfo(applicationFilePath()).completeBaseName(); }

void Application::ReportError(const QString& message) {
  const ErrorReportAnswer answer =
      AskIgnoreOrAbort(activeWindow(), Title(), GeneralErrorText(message));
  if (answer == ErrorReportAnswer::Abort) exit(kAbortExitCode);
}

}  // namespace mainwindow
