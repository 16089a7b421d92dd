#include "main/application.h"

#include <QFileInfo>
#include <QTimer>

#include "main/messageboxes.h"

namespace mainwindow {
namespace {

// Qt asks for the user's runtime folder while it starts and warns when the environment names none,
// as with a program started outside a desktop session (su, ssh, a plain X server). The program
// keeps nothing of Qt's there, and its report finds a folder for its scratch files by itself.
constexpr QStringView kHarmlessMessages[] = {u"QStandardPaths: XDG_RUNTIME_DIR not set"};

QtMessageHandler& HandlerBefore() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void PassOnAllButHarmless(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  for (const QStringView harmless : kHarmlessMessages) {
    if (message.startsWith(harmless)) return;
  }
  HandlerBefore()(type, context, message);
}

}  // namespace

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

QIcon ProgramIcon() {
  return QIcon::fromTheme(QStringLiteral(ELEVATOR_APP_ID),
                          QIcon(QStringLiteral(":/icons/" ELEVATOR_APP_ID ".svg")));
}

void KeepHarmlessMessagesQuiet() { HandlerBefore() = qInstallMessageHandler(PassOnAllButHarmless); }

// The desktop file's name lets a Wayland desktop find the menu entry, and with it the icon. The
// icon itself costs a search of the icon theme and Qt's SVG plugin, a sixth of the time to the
// first window, so it is set once the first window has painted; Qt then hands it to the window.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setDesktopFileName(QStringLiteral(ELEVATOR_APP_ID));
  installEventFilter(this);
}

// Every event of every object passes here until the first paint: filtering ends with it.
bool Application::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    removeEventFilter(this);
    // The paint of the window's other widgets is under way; the icon waits for its end.
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
  }
  return QApplication::eventFilter(watched, event);
}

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
