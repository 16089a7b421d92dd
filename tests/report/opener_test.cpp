// The desktop's opener as the program starts it: a fake xdg-open first on PATH stands for it, and
// its exit is what a real one would give.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "environment.h"
#include "fake_report_host.h"
#include "report/opener.h"
#include "report/report.h"

namespace report_test {
namespace {

using namespace std::chrono_literals;

const QUrl kFile = QUrl::fromLocalFile(QStringLiteral("/tmp/Подбор ЭН 2026-12-15 10-30-00.xlsx"));

// Runs the event loop until `done` or a generous deadline; false at the deadline.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(30s);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  return true;
}

// A folder with an xdg-open of the test's own making, first on PATH while this lives.
class FakeOpener {
 public:
  // `body` runs after the opener has recorded the address it was given in "<bin>/xdg-open.called".
  explicit FakeOpener(const std::string& body) {
    QFile script(Bin().filePath(QStringLiteral("xdg-open")));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.called\"\n" + body + "\n").c_str());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QDir Bin() const { return QDir(folder_.path()); }
  QString Given() const {
    QFile record(Bin().filePath(QStringLiteral("xdg-open.called")));
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
  }

 private:
  QTemporaryDir folder_;
  ScopedVariable path_{"PATH", QFile::encodeName(folder_.path()) + ":" + qgetenv("PATH")};
};

struct ExitCase {
  const char* name;
  std::string body;
  bool succeeded;
};

void PrintTo(const ExitCase& row, std::ostream* out) { *out << row.name; }

class OpenerExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(OpenerExitTest, ExitIsReportedFromTheEventLoop) {
  const FakeOpener opener(GetParam().body);
  std::optional<bool> succeeded;

  ASSERT_TRUE(report::StartOpener(kFile, [&](bool result) { succeeded = result; }));

  ASSERT_TRUE(ProcessEventsUntil([&] { return succeeded.has_value(); }));
  EXPECT_EQ(*succeeded, GetParam().succeeded);
  EXPECT_EQ(QUrl(opener.Given()), kFile);
}

// xdg-open exits with 3 when it finds no tool for the file, 4 when the application failed.
INSTANTIATE_TEST_SUITE_P(Exits, OpenerExitTest,
                         testing::Values(ExitCase{"TookTheFile", "exit 0", true},
                                         ExitCase{"NoApplication", "exit 3", false},
                                         ExitCase{"ApplicationFailed", "exit 4", false},
                                         ExitCase{"Killed", "kill -KILL $$", false}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Opener, StartReturnsWhileTheOpenerStillRuns) {
  const FakeOpener opener("while [ ! -e \"$0.release\" ]; do sleep 0.05; done\nexit 4");
  std::optional<bool> succeeded;

  ASSERT_TRUE(report::StartOpener(kFile, [&](bool result) { succeeded = result; }));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !opener.Given().isEmpty(); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(succeeded.has_value()) << "the opener has not ended yet";

  QFile(opener.Bin().filePath(QStringLiteral("xdg-open.release"))).open(QIODevice::WriteOnly);
  ASSERT_TRUE(ProcessEventsUntil([&] { return succeeded.has_value(); }));
  EXPECT_FALSE(*succeeded);
}

TEST(Opener, MissingOpenerCannotStart) {
  const QTemporaryDir empty;
  const ScopedVariable path("PATH", QFile::encodeName(empty.path()));
  bool called = false;
  EXPECT_FALSE(report::StartOpener(kFile, [&](bool) { called = true; }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

// The whole of Print with the real opener: the report is saved, Print returns, and the error that
// names the saved file comes once xdg-open has given up.
TEST(Opener, PrintReportsAnOpenerThatGivesUpWithTheSavedFile) {
  const FakeOpener opener("exit 3");
  const QTemporaryDir documents;
  FakeReportHost host;
  sizing::SizingState state;
  report::Surroundings surroundings = report::SystemSurroundings();
  surroundings.documentsFolder = [&] { return documents.path(); };
  surroundings.refusedSheetsFolder = surroundings.documentsFolder;
  std::vector<std::string> lateErrors;

  const QString path = report::WriteReport(
      host, state, surroundings,
      [&](const report::ReportError& error) { lateErrors.emplace_back(error.what()); });

  ASSERT_TRUE(ProcessEventsUntil([&] { return !lateErrors.empty(); }));
  EXPECT_EQ(lateErrors, std::vector<std::string>{"The report was saved as " + path.toStdString() +
                                                 ", but no application could be started to open "
                                                 "it"});
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(QUrl(opener.Given()), QUrl::fromLocalFile(path));
}

}  // namespace
}  // namespace report_test
