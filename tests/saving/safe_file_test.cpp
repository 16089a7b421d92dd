// The one way every writer saves a file, met with the file systems and the races it must survive:
// each way of giving a name forced on its own, a file system without hard links, a name taken
// while the file was written, removals that fail, and a disk that fills up during the copy.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "saving/safe_file.h"
#include "saving/unfinished_name.h"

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
  std::fputs(kContents.c_str(), file.Stream());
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

// Each call of the seam as it went: "link", or "link refused" when it failed.
FileCalls Recording(std::vector<std::string>& log, const std::string& folder,
                    FileCalls calls = FileCalls::System()) {
  const auto told = [&log](const char* call, int result) {
    log.push_back(std::string(call) + (result == 0 ? "" : " refused"));
    return result;
  };
  return {
      [=](const char* from, const char* to) {
        return told("rename", calls.renameNoReplace(from, to));
      },
      [=](const char* from, const char* to) { return told("link", calls.link(from, to)); },
      [=](const char* path) { return told("unlink", calls.unlink(path)); },
      [=](const char* synced) {
        EXPECT_EQ(fs::path(synced), fs::path(folder)) << "the destination's folder is synced";
        return told("sync", calls.syncFolder(synced));
      },
  };
}

void WriteAndCommit(const Folder& folder, bool replacing) {
  saving::SafeFile file(folder.Path(), "out.csv");
  std::fputs(kContents.c_str(), file.Stream());
  if (replacing) {
    file.CommitReplacing(folder.Path("out.csv"));
  } else {
    EXPECT_TRUE(file.CommitIfFree(folder.Path("out.csv")));
  }
}

struct SyncCase {
  const char* name;
  int missing;  // ways of giving a name the file system lacks
  std::function<void(const Folder&)> save;
  std::vector<std::string> calls;
};

// A name given or taken away survives a power cut only once its folder is synced: after the
// rename, the link or the copy's last write, and after the temporary name or folder is removed.
class FolderSyncTest : public testing::TestWithParam<SyncCase> {};

TEST_P(FolderSyncTest, FollowsEveryNameGivenOrRemoved) {
  const Folder folder;
  std::vector<std::string> log;
  const ScopedCalls calls(Recording(log, folder.Path(), WithoutWays(GetParam().missing)));
  GetParam().save(folder);
  EXPECT_EQ(log, GetParam().calls);
  EXPECT_EQ(folder.Files().size(), 1u);
}

const auto kCommitIfFree = [](const Folder& folder) { WriteAndCommit(folder, false); };
const auto kLibrarysFile = [](const Folder& folder) {
  saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx",
                            [](const std::string& path) { PutFile(path, kContents); });
};

INSTANTIATE_TEST_SUITE_P(
    Ways, FolderSyncTest,
    testing::Values(
        SyncCase{"Renamed", 0, kCommitIfFree, {"rename", "sync"}},
        SyncCase{"Linked", 1, kCommitIfFree, {"rename refused", "link", "sync", "unlink", "sync"}},
        SyncCase{"Copied",
                 2,
                 kCommitIfFree,
                 {"rename refused", "link refused", "sync", "unlink", "sync"}},
        SyncCase{
            "Replacing", 0, [](const Folder& folder) { WriteAndCommit(folder, true); }, {"sync"}},
        // The second sync follows the removal of the library's private folder.
        SyncCase{"LibrarysFileRenamed", 0, kLibrarysFile, {"rename", "sync", "sync"}},
        SyncCase{"LibrarysFileCopied",
                 2,
                 kLibrarysFile,
                 {"rename refused", "link refused", "sync", "unlink", "sync"}}),
    [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// The file is saved, but the user must learn that a power cut may still undo it; a failed run's
// removal likewise.
TEST(SafeFile, FailedFolderSyncIsTold) {
  const Folder folder;
  std::vector<std::string> log;
  FileCalls calls = FileCalls::System();
  calls.syncFolder = [](const char*) { return Refuse(EIO); };
  const ScopedCalls scoped(calls);
  try {
    WriteAndCommit(folder, false);
    ADD_FAILURE() << "the sync failed";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.File(), folder.Path("out.csv"));
    EXPECT_EQ(error.Reason(), "saved, but the folder " + folder.Path() +
                                  " could not be synced, so a power cut may still undo it: "
                                  "Input/output error");
  }
  saving::SafeFile failed(folder.Path(), "out.csv");
  EXPECT_EQ(failed.Discard(), "; the folder " + folder.Path() +
                                  " could not be synced, so a hidden file may come back after a "
                                  "power cut: Input/output error");
}

// While the copy is made, the name is half a file: an interruption removes it with the hidden
// file. The signal handler's removal runs here where the copy's last write is being synced.
TEST(SafeFile, InterruptionDuringTheCopyRemovesTheNameToo) {
  const Folder folder;
  std::optional<std::set<std::string>> leftByTheHandler;
  FileCalls calls = WithoutWays(2);
  calls.syncFolder = [&](const char*) {
    if (!leftByTheHandler) {
      saving::RemoveUnfinishedNames();
      leftByTheHandler = folder.Files();
    }
    return 0;
  };
  const ScopedCalls scoped(calls);
  saving::SafeFile file(folder.Path(), "out.csv");
  std::fputs(kContents.c_str(), file.Stream());
  try {
    file.CommitIfFree(folder.Path("out.csv"));
  } catch (const SaveError&) {  // the hidden name gone under it; a handler would have ended here
  }
  EXPECT_EQ(leftByTheHandler, std::set<std::string>{});
}

// A library opens its file by path, so the path leads into a folder that is the program's alone,
// in the destination's folder so that the rename stays on one file system.
TEST(SafeFile, LibraryWritesInAFolderOfItsOwn) {
  const Folder folder;
  saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&](const std::string& path) {
    struct stat status {};
    ASSERT_EQ(::stat(fs::path(path).parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(fs::canonical(fs::path(path).parent_path()).parent_path(),
              fs::canonical(folder.Path()));
    PutFile(path, kContents);
  });
  EXPECT_EQ(folder.Files(), std::set<std::string>{kStem + ".xlsx"});
}

// Another user of the folder puts a link under the hidden name while the file is written: the
// file it leads to is not written, and the final name is not given to the link.
TEST(SafeFile, LinkSwappedForTheTemporaryNameFailsTheSave) {
  const Folder folder;
  PutFile(folder.Path("someone's.txt"), "someone's own");
  saving::SafeFile file(folder.Path(), "out.csv");
  std::fputs(kContents.c_str(), file.Stream());
  for (const std::string& name : folder.Files()) {
    if (!name.starts_with(".out.csv.")) continue;
    fs::remove(folder.Path(name));
    fs::create_symlink(folder.Path("someone's.txt"), folder.Path(name));
  }
  std::fputs(kContents.c_str(), file.Stream());
  EXPECT_THROW(file.CommitIfFree(folder.Path("out.csv")), SaveError);
  EXPECT_EQ(file.Discard(), "");
  EXPECT_EQ(Contents(folder.Path("someone's.txt")), "someone's own");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path("out.csv"))));
}

TEST(SafeFile, ReplacingCommitTakesTheNameInOneStep) {
  const Folder folder;
  const std::string path = folder.Path("out.csv");
  PutFile(path, "old");
  saving::SafeFile file(folder.Path(), "out.csv");
  std::fputs(kContents.c_str(), file.Stream());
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
