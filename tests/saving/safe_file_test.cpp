// The one way every writer saves a file, met with the file systems and the races it must survive:
// each way of giving a name forced on its own, a file system with none that replaces nothing, a
// name taken while the file was written, calls a signal interrupts, removals and syncs that fail,
// a file-size limit, names at the file system's limit, a file replaced, and what a killed save
// leaves for the next one to clear.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file_size_limit.h"
#include "saving/hidden_name.h"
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

// A file system that has not the first `missing` ways, refusing them as such file systems do:
// files without a name, then renames without replacing, then hard links.
FileCalls WithoutWays(int missing) {
  FileCalls calls = FileCalls::System();
  if (missing >= 1) calls.openUnnamed = [](int, mode_t) { return Refuse(EOPNOTSUPP); };
  if (missing >= 2) {
    calls.renameNoReplace = [](int, const char*, int, const char*) { return Refuse(EINVAL); };
  }
  if (missing >= 3) calls.link = [](int, const char*, int, const char*) { return Refuse(EPERM); };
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
                                     [](const std::string& path) { PutFile(path, kContents); })
        .path;
  }
  Folder folder;
};

// A name taken before the save, and one taken by another program while the file was written,
// between the check and the naming: neither is replaced, the file takes the next free name.
TEST_P(WayTest, TakesTheFirstFreeNameWholeAndLeavesNothingElse) {
  const ScopedCalls calls(WithoutWays(GetParam().missing));
  PutFile(folder.Path(kStem + ".xlsx"), "the user's own file");

  const std::string first = Save();
  const std::string second =
      saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&](const std::string& path) {
        PutFile(path, kContents);
        PutFile(folder.Path(kStem + " (3).xlsx"), "another program's file");
      }).path;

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

// A file of mode 600 replaced with --force stays 600, whichever way it was written.
TEST_P(WayTest, ReplacedFileKeepsItsMode) {
  const ScopedCalls calls(WithoutWays(GetParam().missing));
  const std::string path = folder.Path("out.csv");
  for (const auto writer : {saving::SafeFile::Writer::Stream, saving::SafeFile::Writer::Library}) {
    PutFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    saving::SafeFile file(folder.Path(), "out.csv", writer);
    if (writer == saving::SafeFile::Writer::Stream) {
      std::fputs(kContents.c_str(), file.Stream());
    } else {
      PutFile(file.LibraryPath(), kContents);
    }
    file.CommitReplacing(path);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(Contents(path), kContents);
    EXPECT_EQ(folder.Files(), std::set<std::string>{"out.csv"});
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, WayTest,
                         testing::Values(WayCase{"Unnamed", 0}, WayCase{"RenameNoReplace", 1},
                                         WayCase{"HardLink", 2}),
                         [](const testing::TestParamInfo<WayCase>& info) {
                           return std::string(info.param.name);
                         });

// Without a way that replaces nothing, a name created first and filled afterwards would be a
// partial file under it until the end: the save is refused instead, and nothing is left.
TEST(SafeFile, FileSystemWithoutAWayThatReplacesNothingRefusesTheSave) {
  const Folder folder;
  const ScopedCalls calls(WithoutWays(3));
  const std::string refusal =
      "this file system gives a file a name only by replacing another, so nothing was saved";
  saving::SafeFile file(folder.Path(), "out.csv");
  std::fputs(kContents.c_str(), file.Stream());
  try {
    file.CommitIfFree(folder.Path("out.csv"));
    ADD_FAILURE() << "no way to name it";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.Reason(), refusal);
  }
  EXPECT_EQ(file.Discard(), "");
  try {
    saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx",
                              [](const std::string& path) { PutFile(path, kContents); });
    ADD_FAILURE() << "no way to name it";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.Reason(), refusal);
  }
  EXPECT_TRUE(folder.Files().empty());
}

// Each call of the seam as it went: "link", or "link refused" when it failed.
FileCalls Recording(std::vector<std::string>& log, FileCalls calls = FileCalls::System()) {
  const auto told = [&log](const char* call, int result) {
    log.push_back(std::string(call) + (result >= 0 ? "" : " refused"));
    return result;
  };
  return {
      [=](int folder, mode_t mode) {
        return told("open unnamed", calls.openUnnamed(folder, mode));
      },
      [=](int file, int folder, const char* to) {
        return told("link unnamed", calls.linkUnnamed(file, folder, to));
      },
      [=](int fromFolder, const char* from, int toFolder, const char* to) {
        return told("rename", calls.renameNoReplace(fromFolder, from, toFolder, to));
      },
      [=](int fromFolder, const char* from, int toFolder, const char* to) {
        return told("link", calls.link(fromFolder, from, toFolder, to));
      },
      [=](int folder, const char* name, int flags) {
        return told("unlink", calls.unlink(folder, name, flags));
      },
      [=](int folder) { return told("sync", calls.syncFolder(folder)); },
      [=](int file) { return told("sync file system", calls.syncFileSystem(file)); },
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

// A name given survives a power cut only once its folder is synced; a private folder removed
// afterwards needs no sync, since a save that finds it again clears it.
class FolderSyncTest : public testing::TestWithParam<SyncCase> {};

TEST_P(FolderSyncTest, FollowsEveryNameGiven) {
  const Folder folder;
  std::vector<std::string> log;
  const ScopedCalls calls(Recording(log, WithoutWays(GetParam().missing)));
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
        SyncCase{"Unnamed", 0, kCommitIfFree, {"open unnamed", "link unnamed", "sync"}},
        SyncCase{"Renamed", 1, kCommitIfFree, {"open unnamed refused", "rename", "sync", "unlink"}},
        SyncCase{"Linked",
                 2,
                 kCommitIfFree,
                 {"open unnamed refused", "rename refused", "link", "sync", "unlink", "unlink"}},
        SyncCase{"Replacing",
                 0,
                 [](const Folder& folder) { WriteAndCommit(folder, true); },
                 {"open unnamed", "link unnamed", "sync"}},
        SyncCase{"LibrarysFileRenamed", 0, kLibrarysFile, {"rename", "sync", "unlink"}}),
    [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// A folder the user may write to but not read cannot be opened to be synced: the file system is
// synced instead, and the file is saved. Where that fails too the file is still in place, and
// the user learns that a power cut may undo it.
TEST(SafeFile, FolderThatCannotBeSyncedStillSaves) {
  for (const bool fileSystemSyncs : {true, false}) {
    SCOPED_TRACE(fileSystemSyncs);
    const Folder folder;
    FileCalls calls = FileCalls::System();
    calls.syncFolder = [](int) { return Refuse(EACCES); };
    if (!fileSystemSyncs) calls.syncFileSystem = [](int) { return Refuse(EIO); };
    const ScopedCalls scoped(calls);
    saving::SafeFile file(folder.Path(), "out.csv");
    std::fputs(kContents.c_str(), file.Stream());
    EXPECT_TRUE(file.CommitIfFree(folder.Path("out.csv")));
    EXPECT_EQ(file.Warning(), fileSystemSyncs
                                  ? ""
                                  : "the folder " + folder.Path() +
                                        " could not be synced, so a power cut may still undo the "
                                        "save: Permission denied");
    EXPECT_EQ(Contents(folder.Path("out.csv")), kContents);
  }
}

// Every call of the save that a signal interrupts is made again: the save goes through.
TEST(SafeFile, InterruptedCallsAreMadeAgain) {
  const auto once = [](auto call) {
    return [call, interrupted = std::make_shared<bool>(false)](auto... arguments) {
      if (!std::exchange(*interrupted, true)) return Refuse(EINTR);
      return call(arguments...);
    };
  };
  for (int missing = 0; missing <= 2; ++missing) {
    SCOPED_TRACE(missing);
    const Folder folder;
    FileCalls calls = WithoutWays(missing);
    calls.openUnnamed = once(calls.openUnnamed);
    calls.linkUnnamed = once(calls.linkUnnamed);
    calls.renameNoReplace = once(calls.renameNoReplace);
    calls.link = once(calls.link);
    calls.unlink = once(calls.unlink);
    calls.syncFolder = once(calls.syncFolder);
    const ScopedCalls scoped(calls);
    WriteAndCommit(folder, false);
    EXPECT_EQ(Contents(folder.Path("out.csv")), kContents);
    EXPECT_EQ(folder.Files(), std::set<std::string>{"out.csv"});
  }
}

// What this program writes has no name until the commit gives it its own: nothing is there for
// another user of the folder to swap for a link.
TEST(SafeFile, NothingIsNamedWhileTheFileIsWritten) {
  const Folder folder;
  saving::SafeFile file(folder.Path(), "out.csv");
  std::fputs(kContents.c_str(), file.Stream());
  std::fflush(file.Stream());
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_TRUE(file.CommitIfFree(folder.Path("out.csv")));
  EXPECT_EQ(folder.Files(), std::set<std::string>{"out.csv"});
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

// A signal while the library writes, even while it makes a scratch file of its own in the private
// folder: the handler's removal takes the folder with everything in it.
TEST(SafeFile, InterruptionRemovesThePrivateFolderWithTheLibrarysFiles) {
  const Folder folder;
  try {
    saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&](const std::string& path) {
      PutFile(path, kContents);
      PutFile((fs::path(path).parent_path() / "tmpf8Wq2a").string(), "a part, half written");
      saving::RemoveUnfinishedNames();
      EXPECT_TRUE(folder.Files().empty());
      throw SaveError(folder.Path(), "ended by the signal");
    });
  } catch (const SaveError&) {
  }
  EXPECT_TRUE(folder.Files().empty());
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

// The file is in place: a private folder that cannot be removed is told, but unsaves nothing.
TEST(SafeFile, FailingRemovalAfterTheSaveIsAWarning) {
  const Folder folder;
  FileCalls calls = WithoutWays(2);  // linked, so the private folder's name must go afterwards
  calls.unlink = [](int, const char*, int) { return Refuse(EBUSY); };
  const ScopedCalls scoped(calls);
  const saving::Saved saved = saving::SaveUnderFreeName(
      folder.Path(), kStem, ".xlsx", [](const std::string& path) { PutFile(path, kContents); });
  EXPECT_EQ(saved.path, folder.Path(kStem + ".xlsx"));
  EXPECT_EQ(saved.warning, "the hidden folder it was written in could not be removed from " +
                               folder.Path() + ": Device or resource busy");
}

TEST(SafeFile, FailingRemovalAfterAFailedWriteIsTold) {
  const Folder folder;
  FileCalls calls = FileCalls::System();
  calls.unlink = [](int, const char*, int) { return Refuse(EROFS); };
  const ScopedCalls scoped(calls);
  try {
    saving::SaveUnderFreeName(folder.Path(), kStem, ".xlsx", [&](const std::string&) {
      throw SaveError(folder.Path(), "No space left on device");
    });
    ADD_FAILURE() << "the write failed";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.Reason(), "No space left on device; an unfinished hidden folder stays in " +
                                  folder.Path() + ": Read-only file system");
  }
}

// A write past the file-size limit fails with EFBIG, reported like a full disk, and leaves
// nothing; the same file fits once the limit is gone.
TEST(SafeFile, FileSizeLimitFailsTheSaveAndLeavesNothing) {
  for (int missing = 0; missing <= 1; ++missing) {
    SCOPED_TRACE(missing);
    const Folder folder;
    const ScopedCalls calls(WithoutWays(missing));
    {
      saving::SafeFile file(folder.Path(), "out.csv");
      const FileSizeLimit limit(1000);
      std::fputs(kContents.c_str(), file.Stream());
      try {
        file.CommitIfFree(folder.Path("out.csv"));
        ADD_FAILURE() << "the write should have failed";
      } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()), folder.Path("out.csv") + ": File too large");
      }
    }
    EXPECT_TRUE(folder.Files().empty());
    WriteAndCommit(folder, false);
    EXPECT_EQ(Contents(folder.Path("out.csv")), kContents);
  }
}

// A name within the file system's 255 bytes is saved whatever its length: the hidden names cut
// theirs at a character's boundary to fit.
TEST(SafeFile, LongestNamesAreSaved) {
  std::string name;
  for (int i = 0; i < 125; ++i) name += "ж";
  for (const std::string extension : {".csv", ".xlsx"}) {
    const std::string longest = name + extension;
    SCOPED_TRACE(longest.size());
    for (const saving::Hidden kind : {saving::Hidden::File, saving::Hidden::Folder}) {
      const std::string hidden = saving::HiddenName(longest, kind);
      EXPECT_LE(hidden.size(), 255u);
      EXPECT_TRUE(hidden.starts_with("." + name.substr(0, hidden.find('.', 1) - 1)));
      EXPECT_EQ(hidden.substr(1, hidden.find('.', 1) - 1).size() % 2, 0u) << "cut inside a letter";
    }
    for (int missing = 0; missing <= 1; ++missing) {
      const Folder folder;
      const ScopedCalls calls(WithoutWays(missing));
      PutFile(folder.Path(longest), "old");
      saving::SafeFile replacing(folder.Path(), longest);
      std::fputs(kContents.c_str(), replacing.Stream());
      replacing.CommitReplacing(folder.Path(longest));
      EXPECT_EQ(Contents(folder.Path(longest)), kContents);
      fs::remove(folder.Path(longest));
      const saving::Saved saved =
          saving::SaveUnderFreeName(folder.Path(), name, extension,
                                    [](const std::string& path) { PutFile(path, kContents); });
      EXPECT_EQ(saved.path, folder.Path(longest));
      EXPECT_EQ(folder.Files(), std::set<std::string>{longest});
    }
  }
}

// A process id that no process has: a child's, once it has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// What a killed save left is cleared by the next one in the folder, and nothing else: not a
// living save's, not one whose lock is held, not another user's kind of file.
TEST(SafeFile, NextSaveClearsWhatAKilledOneLeft) {
  const Folder folder;
  const std::string dead = std::to_string(EndedProcess());
  const std::string living = std::to_string(::getpid());
  const auto folderNamed = [&](const std::string& name, mode_t mode) {
    ASSERT_EQ(::mkdir(folder.Path(name).c_str(), mode), 0);
    PutFile(folder.Path(name) + "/out.xlsx", "half");
  };
  folderNamed(".out.xlsx." + dead + "-k3j.saving", 0700);
  PutFile(folder.Path(".out.csv." + dead + "-x9.part"), "half");
  folderNamed(".out.xlsx." + living + "-a1.saving", 0700);
  folderNamed(".shared.xlsx." + dead + "-b2.saving", 0755);  // not a private folder
  PutFile(folder.Path(".out.csv." + dead + "-x9.txt"), "the user's");
  PutFile(folder.Path("out.csv." + dead + "-x9.part"), "a download");
  folderNamed(".locked.xlsx." + dead + "-c3.saving", 0700);
  const int lock = ::open(folder.Path(".locked.xlsx." + dead + "-c3.saving").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const std::set<std::string> kept{".out.xlsx." + living + "-a1.saving",
                                   ".shared.xlsx." + dead + "-b2.saving",
                                   ".out.csv." + dead + "-x9.txt", "out.csv." + dead + "-x9.part",
                                   ".locked.xlsx." + dead + "-c3.saving"};

  saving::RemoveStaleSaves(folder.Path());
  EXPECT_EQ(folder.Files(), kept);
  ::close(lock);

  WriteAndCommit(folder, false);
  std::set<std::string> afterSave = kept;
  afterSave.erase(".locked.xlsx." + dead + "-c3.saving");
  afterSave.insert("out.csv");
  EXPECT_EQ(folder.Files(), afterSave);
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
