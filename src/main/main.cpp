#include "main/application.h"
#include "main/form1.h"

// Qt reads the user's regional settings and scales the window with the screen's density itself,
// so start-up is only the application object, the window and the event loop.
int main(int argc, char* argv[]) {
  mainwindow::Application application(argc, argv);
  mainwindow::TForm1 Form1;
  Form1.show();
  return mainwindow::Application::exec();
}
