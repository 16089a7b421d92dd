// The toolkit's floor for start-up and memory: the least a Qt Widgets program can show.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("Регулирующий гидроэлеватор"));
  label.show();
  return QApplication::exec();
}
