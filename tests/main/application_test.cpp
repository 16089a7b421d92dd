// What the application object gives the program: its icon, and an output free of Qt's harmless
// complaints about the environment.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

#include "main/application.h"
#include "qstring_printer.h"
#include "window_fixture.h"

namespace mainwindow::testing {
namespace {

const QString kAppId = QStringLiteral("io.github.elevatorsizer.ElevatorSizer");
const QByteArray kRedSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                              R"(<rect width="16" height="16" fill="#ff0000"/></svg>)";

// The icon as a title bar draws it.
QImage Drawn(const QIcon& icon) { return icon.pixmap(QSize(32, 32)).toImage(); }

// An icon theme of the test's own, the only one searched while this lives; it holds the program's
// icon as `svg`, or not at all when that is empty.
class ScratchIconTheme {
 public:
  explicit ScratchIconTheme(const QByteArray& svg)
      : previousPaths_(QIcon::themeSearchPaths()), previousName_(QIcon::themeName()) {
    const QDir theme(folder_.filePath(QStringLiteral("hicolor")));
    EXPECT_TRUE(theme.mkpath(QStringLiteral("scalable/apps")));
    Write(theme.filePath(QStringLiteral("index.theme")),
          "[Icon Theme]\nName=hicolor\nDirectories=scalable/apps\n\n"
          "[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    if (!svg.isEmpty()) Write(theme.filePath("scalable/apps/" + kAppId + ".svg"), svg);
    QIcon::setThemeSearchPaths({folder_.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
  }
  ~ScratchIconTheme() {
    QIcon::setThemeSearchPaths(previousPaths_);
    QIcon::setThemeName(previousName_);
  }
  ScratchIconTheme(const ScratchIconTheme&) = delete;
  ScratchIconTheme& operator=(const ScratchIconTheme&) = delete;

 private:
  static void Write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
  }

  QTemporaryDir folder_;
  QStringList previousPaths_;
  QString previousName_;
};

TEST(ProgramIcon, ComesFromTheIconTheme) {
  const ScratchIconTheme theme(kRedSquare);
  const QImage drawn = Drawn(ProgramIcon());
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.pixelColor(16, 16), QColor(Qt::red));
}

// Drawing it needs Qt's SVG support, which the package depends on.
TEST(ProgramIcon, IsTheBuiltInCopyWhereTheThemeLacksIt) {
  const ScratchIconTheme theme({});
  const QImage drawn = Drawn(ProgramIcon());
  ASSERT_FALSE(drawn.isNull()) << "no SVG support to draw the icon with";
  int opaque = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) opaque += drawn.pixelColor(x, y).alpha() > 0;
  }
  EXPECT_GT(opaque, drawn.width() * drawn.height() / 4) << "the icon draws as next to nothing";
}

// Set once the first window has painted, so that its search of the icon theme delays nothing.
TEST_F(WindowTest, WindowHasTheProgramIcon) {
  EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
  EXPECT_FALSE(Drawn(form.windowIcon()).isNull());
  EXPECT_EQ(form.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

std::vector<QString>& Recorded() {
  static std::vector<QString> messages;
  return messages;
}

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  Recorded().push_back(message);
}

// Started outside a desktop session, the program has no runtime folder, and Qt says so.
TEST(HarmlessMessages, StayOutOfTheOutputWhileOthersPassOn) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  const QtMessageHandler before = qInstallMessageHandler(Record);
  QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const std::vector<QString> unfiltered = std::exchange(Recorded(), {});

  KeepHarmlessMessagesQuiet();
  QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  qWarning("a warning that matters");

  qInstallMessageHandler(before);
  if (!runtime.isNull()) qputenv("XDG_RUNTIME_DIR", runtime);
  ASSERT_EQ(unfiltered.size(), 1u) << "Qt no longer complains: the filter may go";
  EXPECT_TRUE(unfiltered[0].startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
      << unfiltered[0].toStdString();
  EXPECT_EQ(Recorded(), std::vector<QString>{"a warning that matters"});
}

}  // namespace
}  // namespace mainwindow::testing
