#include "main/application.h"

#include <QFileInfo>

#include "main/messageboxes.h"

namespace mainwindow {

QString GeneralErrorText(const QString& message) {
  const QString sentence = message.endsWith(u'.') ? message : message + u'.';
  return sentence + QStringLiteral(
                        "\n\nPress OK to ignore and risk data corruption.\n"
                        "Press Abort to kill the program.");
}

void ReportGeneralError(const QString& message) {
  const ErrorReportAnswer answer = AskIgnoreOrAbort(
      QApplication::activeWindow(), Application::Title(), GeneralErrorText(message));
  if (answer == ErrorReportAnswer::Abort) QCoreApplication::exit(kAbortExitCode);
}

void ReportCommandError(const std::exception& error) {
  ReportGeneralError(QString::fromUtf8(error.what()));
}

void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ReportCommandError(error);
  }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportCommandError(error);
    return true;
  }
}

QString Application::Title() { return QFileInfo(applicationFilePath()).completeBaseName(); }

}  // namespace mainwindow
