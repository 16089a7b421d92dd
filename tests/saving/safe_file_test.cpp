// The one way every writer saves a file, met with the file systems and the races it must survive:
// each way of giving a name forced on its own, a file system without hard links, a name taken
// while the file was written, removals that fail, and a disk that fills up during the copy.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "file_size_limit.h"
#include "saving/safe_file.h"

namespace saving_test {
namespace {

namespace fs = std::filesystem;
using saving::FileCalls;
using saving::SaveError;
using test_support::FileSizeLimit;

const std::string kStem = "Подбор ЭН 2026-12-15 10-30-00";
const std::string kContents(20000, 'w');

void PutFile(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "safe-file-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string Path(const std::string& name = {}) const { return (path_ / name).string(); }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.insert(entry.path().filename());
    return names;
  }

 private:
  fs::path path_;
};

// The system's calls but for those a case replaces, until it goes.
class ScopedCalls {
 public:
  explicit ScopedCalls(FileCalls calls) : calls_(std::move(calls)) {
    FileCalls::SetInstance(&calls_);
  }
  ~ScopedCalls() { FileCalls::SetInstance(nullptr); }
  ScopedCalls(const ScopedCalls&) = delete;
  ScopedCalls& operator=(const ScopedCalls&) = delete;

 private:
  FileCalls calls_;
};

int Refuse(int error) {
  errno = error;
  return -1;
}

// A file system that has not the first `missing` ways, refusing them as such file systems do.
FileCalls WithoutWays(int missing) {
  FileCalls calls = FileCalls::System();
  if (missing >= 1) calls.renameNoReplace = [](const char*, const char*) { return Refuse(EINVAL); };
  if (missing >= 2) calls.link = [](const char*, const char*) { return Refuse(EPERM); };
  return calls;
}

struct WayCase {
  const char* name;
  int missing;
};

class WayTest : public testing::TestWithParam<WayCase> {
 protected:
  std::string Save() {
    return saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx",
                                     [](const std::string& path) { PutFile(path, kContents); });
  }
  Folder folder;
};

// A name taken before the save, and one taken by another program while the file was written,
// between the check and the rename: neither is replaced, the file takes the next free name.
TEST_P(WayTest, TakesTheFirstFreeNameWholeAndLeavesNothingElse) {
  const ScopedCalls calls(WithoutWays(GetParam().missing));
  PutFile(folder.Path(kStem + ".xlsx"), "the user's own file");

  const std::string first = Save();
  const std::string second =
      saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&](const std::string& path) {
        PutFile(path, kContents);
        PutFile(folder.Path(kStem + " (3).xlsx"), "another program's file");
      });

  EXPECT_EQ(first, folder.Path(kStem + " (2).xlsx"));
  EXPECT_EQ(second, folder.Path(kStem + " (4).xlsx"));
  EXPECT_EQ(Contents(first), kContents);
  EXPECT_EQ(Contents(second), kContents);
  EXPECT_EQ(Contents(folder.Path(kStem + ".xlsx")), "the user's own file");
  EXPECT_EQ(Contents(folder.Path(kStem + " (3).xlsx")), "another program's file");
  EXPECT_EQ(folder.Files().size(), 4u) << "no temporary file stays";
}

// The batch program's way: one name, which must still be free when the file is complete.
TEST_P(WayTest, NameTakenWhileWritingIsNotReplaced) {
  const ScopedCalls calls(WithoutWays(GetParam().missing));
  const std::string path = folder.Path("подбор.csv");
  saving::SafeFile file(folder.Path(), "подбор.csv");
  PutFile(file.TemporaryPath(), kContents);
  PutFile(path, "another program's file");

  EXPECT_FALSE(file.CommitIfFree(path));
  EXPECT_EQ(file.Discard(), "");
  EXPECT_EQ(Contents(path), "another program's file");
  EXPECT_EQ(folder.Files(), std::set<std::string>{"подбор.csv"});
}

INSTANTIATE_TEST_SUITE_P(Ways, WayTest,
                         testing::Values(WayCase{"RenameNoReplace", 0}, WayCase{"HardLink", 1},
                                         WayCase{"ExclusiveCopy", 2}),
                         [](const testing::TestParamInfo<WayCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SafeFile, ReplacingCommitTakesTheNameInOneStep) {
  const Folder folder;
  const std::string path = folder.Path("out.csv");
  PutFile(path, "old");
  saving::SafeFile file(folder.Path(), "out.csv");
  PutFile(file.TemporaryPath(), kContents);
  file.CommitReplacing(path);
  EXPECT_EQ(Contents(path), kContents);
  EXPECT_EQ(folder.Files(), std::set<std::string>{"out.csv"});
}

// Removals that fail are told, never passed over: the user learns that a hidden file stays.
TEST(SafeFile, FailingUnlinkOfTheTemporaryFileIsTold) {
  const Folder folder;
  FileCalls calls = WithoutWays(1);  // linked, so the temporary name must be removed afterwards
  calls.unlink = [](const char*) { return Refuse(EBUSY); };
  const ScopedCalls scoped(calls);
  try {
    saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx",
                              [](const std::string& path) { PutFile(path, kContents); });
    ADD_FAILURE() << "a hidden copy stays, which must be told";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.File(), folder.Path(kStem + ".xlsx"));
    EXPECT_EQ(error.Reason(), "saved, but a hidden copy of it could not be removed from " +
                                  folder.Path() + ": Device or resource busy");
  }
}

TEST(SafeFile, FailingUnlinkAfterAFailedWriteIsTold) {
  const Folder folder;
  FileCalls calls = FileCalls::System();
  calls.unlink = [](const char*) { return Refuse(EROFS); };
  const ScopedCalls scoped(calls);
  try {
    saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&](const std::string&) {
      throw SaveError(folder.Path(), "No space left on device");
    });
    ADD_FAILURE() << "the write failed";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.Reason(), "No space left on device; an unfinished hidden file stays in " +
                                  folder.Path() + ": Read-only file system");
  }
}

// The disk fills up between the file and its copy: the half-copied file under the name and the
// temporary one both go, and the error names the file the user would have got.
TEST(SafeFile, DiskFullDuringTheCopyLeavesNoFile) {
  const Folder folder;
  const ScopedCalls calls(WithoutWays(2));
  std::optional<FileSizeLimit> full;
  try {
    saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&full](const std::string& path) {
      PutFile(path, kContents);
      full.emplace(1000);
    });
    ADD_FAILURE() << "the copy should have failed";
  } catch (const SaveError& error) {
    EXPECT_EQ(std::string(error.what()), folder.Path(kStem + ".xlsx") + ": File too large");
  }
  full.reset();
  EXPECT_TRUE(folder.Files().empty());
}

TEST(SafeFile, FolderThatCannotTakeAFileIsNamed) {
  const Folder folder;
  const std::string missing = folder.Path("нет");
  try {
    saving::SafeFile file(missing, "out.csv");
    ADD_FAILURE() << "there is no folder";
  } catch (const SaveError& error) {
    EXPECT_EQ(std::string(error.what()), missing + ": No such file or directory");
  }
}

}  // namespace
}  // namespace saving_test
