// The form's floor for start-up and memory: the program's own stored form in Qt's own widgets (the
// build gives the promoted result box back its base class), shown by a main with no logic at all,
// so that whatever the program costs beyond it is the program's doing.

#include <QApplication>
#include <QWidget>

#include "ui_floor_form.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  Ui::TForm1 form;
  form.setupUi(&window);
  window.show();
  return QApplication::exec();
}
