// Print's failures as the user meets them in the window: the general error report names the
// folder or the file and the system's reason, OK returns to a window that still sizes, and no
// file is replaced, lost or left half-written. The disk faults are staged on a small file system
// of their own, mounted for the test; without the right to mount they are skipped (the report's
// own tests stage them by other means).

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "file_size_limit.h"
#include "main/application.h"
#include "window_fixture.h"

namespace mainwindow::testing {
namespace {

const QString kReportName = QStringLiteral("Подбор ЭН 2026-12-15 10-30-00.xlsx");
const QByteArray kUsersBytes = "the user's own file";

// The folder, made; when asked, a tmpfs of a few pages mounted on it until this goes.
class ScratchDisk {
 public:
  ScratchDisk(const QString& folder, bool mount) : folder_(folder.toStdString()) {
    QDir().mkpath(folder);
    mounted_ =
        mount && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
  }
  ~ScratchDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  bool Mounted() const { return mounted_; }

  bool MakeReadOnly() const {
    return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0;
  }

  // Writes a file until the disk refuses more.
  void Fill() const {
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::vector<char> block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// What the desktop's opener does with the saved report.
enum class Opener { Opens, CannotStart, GivesUpLater };

struct FaultCase {
  const char* name;
  bool needsDisk;
  // Stages the fault on the documents folder; false when it cannot be staged.
  std::function<bool(const ScratchDisk& disk)> stage;
  Opener opener;
  // What the general error report must name besides the folder; empty when Print must succeed.
  QString reason;
  // The files that must be in the folder afterwards besides those that were there before.
  QStringList newFiles;
};

const std::vector<FaultCase> kFaults{
    {"ReadOnlyFolder",
     true,
     [](const ScratchDisk& disk) { return disk.MakeReadOnly(); },
     Opener::Opens,
     QStringLiteral("Read-only file system"),
     {}},
    {"FullDisk",
     true,
     [](const ScratchDisk& disk) {
       disk.Fill();
       return true;
     },
     Opener::Opens,
     QStringLiteral("No space left on device"),
     {}},
    {"NameTaken",
     false,
     [](const ScratchDisk&) { return true; },
     Opener::Opens,
     {},
     {QStringLiteral("Подбор ЭН 2026-12-15 10-30-00 (2).xlsx")}},
    {"OpenerCannotStart",
     false,
     [](const ScratchDisk&) { return true; },
     Opener::CannotStart,
     QStringLiteral("no application could be started to open it"),
     {QStringLiteral("Подбор ЭН 2026-12-15 10-30-00 (2).xlsx")}},
    // xdg-open finds no application for the file's type only after Print has returned.
    {"OpenerGivesUpLater",
     false,
     [](const ScratchDisk&) { return true; },
     Opener::GivesUpLater,
     QStringLiteral("no application could be started to open it"),
     {QStringLiteral("Подбор ЭН 2026-12-15 10-30-00 (2).xlsx")}},
};

class PrintFaultTest : public WindowTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  PrintFaultTest() {
    report::Surroundings surroundings = report::SystemSurroundings();
    surroundings.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); };
    surroundings.documentsFolder = [this] { return documents; };
    surroundings.refusedSheetsFolder = surroundings.documentsFolder;
    surroundings.open = [this](const QUrl& url, report::OpenerExited exited) {
      opened.push_back(url.toLocalFile());
      const bool starts = GetParam().opener != Opener::CannotStart;
      if (starts) openerExited = std::move(exited);
      return starts;
    };
    form.SetReportSurroundings(surroundings);
    ChooseUnits(kFirstExampleUnits);
  }

  // A workbook of the user's under the name Print would pick first.
  void PutUsersFile() const {
    QFile file(QDir(documents).filePath(kReportName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kUsersBytes);
  }

  QByteArray UsersFile() const {
    QFile file(QDir(documents).filePath(kReportName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QStringList Files() const {
    return QDir(documents).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir home;
  QString documents = home.filePath(QStringLiteral("Документы"));
  QStringList opened;
  report::OpenerExited openerExited;
};

TEST_P(PrintFaultTest, ReportsTheFaultKeepsEveryFileAndLeavesTheWindowWorking) {
  const FaultCase& fault = GetParam();
  const ScratchDisk disk(documents, fault.needsDisk);
  if (fault.needsDisk && !disk.Mounted()) GTEST_SKIP() << "no right to mount a scratch disk";
  PutUsersFile();
  if (!fault.stage(disk)) GTEST_SKIP() << "the fault cannot be staged here";
  const QStringList before = Files();

  QTest::mouseClick(Find<QPushButton>("btnPrint"), Qt::LeftButton);
  // An opener that started ends later, from the event loop.
  if (openerExited) openerExited(fault.opener == Opener::Opens);

  const std::vector<SeenBox> seen = boxes.TakeSeen();
  if (fault.reason.isEmpty()) {
    EXPECT_TRUE(seen.empty());
  } else {
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, Application::Title());
    const QString& text = seen[0].text;
    EXPECT_TRUE(text.contains(documents)) << text.toStdString();
    EXPECT_TRUE(text.contains(fault.reason)) << text.toStdString();
    // Neither the hidden temporary file nor the workbook library's own codes mean anything to
    // the user.
    EXPECT_FALSE(text.contains(documents + "/.")) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ZIP"))) << text.toStdString();
  }
  EXPECT_EQ(UsersFile(), kUsersBytes);
  QStringList expected = before + fault.newFiles;
  expected.sort();
  EXPECT_EQ(Files(), expected) << "no half-written or temporary file stays behind";
  EXPECT_EQ(opened.size(), fault.newFiles.size());

  // The window goes on: a refusal, then the first worked example again.
  Type("edTemprLow", QStringLiteral("200"));
  PressSelect();
  ASSERT_EQ(boxes.TakeSeen().size(), 1u);
  EXPECT_TRUE(ResultBoxLines().isEmpty());
  Type("edTemprLow", QStringLiteral("70"));
  PressSelect();
  EXPECT_EQ(ResultBoxLines(), kFirstExampleLines);
  EXPECT_TRUE(boxes.TakeSeen().empty());
}

// libxlsxwriter writes each part to a scratch file first and does not check those writes: a disk
// that fills up under one leaves a part cut short in a zip that is itself whole. The sheet of this
// refused sizing holds a 30 KB text, a few hundred bytes zipped.
TEST_F(WindowTest, FullScratchFilesShowTheErrorAndLeaveNoFile) {
  const QTemporaryDir home;
  const QString cache = home.filePath(QStringLiteral("кэш"));
  report::Surroundings surroundings = report::SystemSurroundings();
  surroundings.documentsFolder = [&home] { return home.path(); };
  surroundings.refusedSheetsFolder = [&cache] { return cache; };
  int opened = 0;
  surroundings.open = [&opened](const QUrl&, const report::OpenerExited&) { return ++opened > 0; };
  form.SetReportSurroundings(surroundings);
  Find<QLineEdit>("edHeatLoad")->setText(QString(30000, QLatin1Char('x')));
  {
    const test_support::FileSizeLimit almostFull(16000);
    QTest::mouseClick(Find<QPushButton>("btnPrint"), Qt::LeftButton);
  }
  const std::vector<SeenBox> seen = boxes.TakeSeen();
  ASSERT_EQ(seen.size(), 2u) << "the sizing's refusal, then the report's error";
  EXPECT_EQ(seen[1].title, Application::Title());
  EXPECT_TRUE(seen[1].text.contains(cache + ": the workbook came out damaged"))
      << seen[1].text.toStdString();
  EXPECT_TRUE(QDir(cache).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_EQ(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mainwindow::testing
