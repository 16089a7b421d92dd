#pragma once

#include <QApplication>
#include <QString>

namespace mainwindow {

// Abort in the general error report ends the program with this code, so that whoever started it
// sees a failure rather than a normal end.
inline constexpr int kAbortExitCode = 1;

// The text of the general error report for an error's message.
QString GeneralErrorText(const QString& message);

// The application object. Qt cannot carry an exception through its event loop, so every event is
// delivered inside a catch here: an error that escapes a command ends that command only, and the
// user decides in the general error report whether the program goes on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The program file's name without folder and extension: the application has no title of its own.
  static QString Title();

 private:
  static void ReportError(const QString& message);
};

}  // namespace mainwindow
