// The ways a finished report takes its name, each forced on its own: a file system may lack the
// better ones, and the one left must keep the same promises.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <optional>
#include <string>

#include "file_size_limit.h"
#include "report/error.h"
#include "report/placement.h"

namespace report_test {
namespace {

using report::NameClaim;

const QString kStem = QStringLiteral("Подбор ЭН 2026-12-15 10-30-00");
const QByteArray kContents(20000, 'w');

void PutFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(contents);
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ClaimCase {
  const char* name;
  NameClaim way;
};

class NameClaimTest : public testing::TestWithParam<ClaimCase> {
 protected:
  QString Save() {
    const std::array ways{GetParam().way};
    return report::SaveUnderFreeName(
        folder.path(), kStem,
        [](const std::string& path) { PutFile(QString::fromStdString(path), kContents); }, ways);
  }

  QStringList Files() const {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir folder;
};

TEST_P(NameClaimTest, TakesTheFirstFreeNameWholeAndLeavesNothingElse) {
  const QString taken = QDir(folder.path()).filePath(kStem + ".xlsx");
  PutFile(taken, "the user's own file");

  const QString first = Save();
  const QString second = Save();

  EXPECT_EQ(first, QDir(folder.path()).filePath(kStem + " (2).xlsx"));
  EXPECT_EQ(second, QDir(folder.path()).filePath(kStem + " (3).xlsx"));
  EXPECT_EQ(Contents(first), kContents);
  EXPECT_EQ(Contents(second), kContents);
  EXPECT_EQ(Contents(taken), "the user's own file");
  EXPECT_EQ(Files().size(), 3) << Files().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, NameClaimTest,
                         testing::Values(ClaimCase{"RenameNoReplace", NameClaim::RenameNoReplace},
                                         ClaimCase{"HardLink", NameClaim::HardLink},
                                         ClaimCase{"ExclusiveCopy", NameClaim::ExclusiveCopy}),
                         [](const testing::TestParamInfo<ClaimCase>& info) {
                           return std::string(info.param.name);
                         });

// The disk fills up between the workbook and its copy: the half-copied file under the report's name
// and the temporary one both go, and the error names the file the user would have got.
TEST(ExclusiveCopy, DiskFullDuringTheCopyLeavesNoFile) {
  const QTemporaryDir folder;
  std::optional<FileSizeLimit> full;
  const std::array ways{NameClaim::ExclusiveCopy};
  try {
    report::SaveUnderFreeName(
        folder.path(), kStem,
        [&full](const std::string& path) {
          PutFile(QString::fromStdString(path), kContents);
          full.emplace(1000);
        },
        ways);
    ADD_FAILURE() << "the copy should have failed";
  } catch (const report::ReportError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot save the report as " +
                  QDir(folder.path()).filePath(kStem + ".xlsx").toStdString() + ": File too large");
  }
  full.reset();
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace report_test
