#include <QTimer>
#include <csignal>

#include "main/application.h"
#include "main/form1.h"
#include "report/placement.h"

// Qt reads the user's regional settings and scales the window with the screen's density itself,
// so start-up is only the application object, the window and the event loop, with Qt's harmless
// complaints about the environment kept out of the program's output.
int main(int argc, char* argv[]) {
  mainwindow::KeepHarmlessMessagesQuiet();
  // A report past a file-size limit then fails with EFBIG and is reported, instead of the signal
  // ending the program with the report's temporaries in place.
  std::signal(SIGXFSZ, SIG_IGN);
  mainwindow::Application application(argc, argv);
  mainwindow::TForm1 Form1;
  Form1.show();
  // The sheets of refused sizings opened at an earlier start; once the window is up, not before.
  QTimer::singleShot(0, &report::RemoveOldRefusedSheets);
  QTimer::singleShot(0, &report::RemoveStaleSaves);
  return mainwindow::Application::exec();
}
