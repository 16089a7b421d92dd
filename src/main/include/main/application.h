#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>
#include <exception>
#include <functional>

namespace mainwindow {

// Abort in the general error report ends the program with this code, so that whoever started it
// sees a failure rather than a normal end.
inline constexpr int kAbortExitCode = 1;

// The text of the general error report for an error's message.
QString GeneralErrorText(const QString& message);

// Shows the general error report; Abort ends the event loop with kAbortExitCode.
void ReportGeneralError(const QString& message);

// The general error report for an error that ended a command, or that came after the command had
// returned (the desktop's opener gave up on a saved report).
void ReportCommandError(const std::exception& error);

// The program's icon: the icon theme's, so that it matches the menu entry's and a theme may restyle
// it, or else the copy built into the program.
QIcon ProgramIcon();

// Keeps out of the program's output what Qt prints about the environment that is harmless to this
// program; everything else goes on to the handler there was before. Called before the application
// object exists, since Qt prints some of it while that starts.
void KeepHarmlessMessagesQuiet();

// Runs a command of the window. An error that escapes it ends the command there and goes to the
// general error report before it can reach Qt's own frames, which are built without exceptions:
// unwinding through them would skip their clean-up.
void RunCommand(const std::function<void()>& command);

// The application object. It catches, as a backstop, any error that still escapes an event
// handler, so that the user decides in the general error report whether the program goes on. It
// gives the program its icon once the first window has painted.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The program file's name without folder and extension: the application has no title of its own.
  static QString Title();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace mainwindow
