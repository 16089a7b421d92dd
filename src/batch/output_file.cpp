#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "batch/errors.h"

namespace batch {
namespace {

// The temporary file a signal must not leave behind. A signal handler may only read what is
// already in place, so the path is copied here before the handlers can see it.
char pendingPath[4096];
std::atomic<bool> pathPending{false};

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

void RemovePendingAndEnd(int signal) {
  if (pathPending.load()) unlink(pendingPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void WatchSignals(const std::string& path) {
  if (path.size() >= sizeof pendingPath) return;
  std::memcpy(pendingPath, path.c_str(), path.size() + 1);
  pathPending.store(true);
  for (const int signal : kEndingSignals) {
    // A signal ignored at start, as nohup ignores SIGHUP, stays ignored: the user asked for that.
    struct sigaction present {};
    if (sigaction(signal, nullptr, &present) == 0 && present.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemovePendingAndEnd);
  }
}

void ForgetPending() { pathPending.store(false); }

[[noreturn]] void Fail(const std::string& what) {
  throw OutputError(what + ": " + std::strerror(errno));
}

// mkstemp makes the file readable by its owner alone; a finished output gets the permissions any
// new file of the user gets.
void GiveUsualPermissions(int descriptor) {
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
}

// Without replacing: the rename fails when the name is taken. File systems that cannot rename
// that way can still link a second name, which fails alike.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

}  // namespace

PendingFile::PendingFile(std::string path, bool replace)
    : path_(std::move(path)), replace_(replace) {
  struct stat status {};
  if (!replace_ && lstat(path_.c_str(), &status) == 0) {
    throw OutputError("the file exists (--force replaces it)");
  }
  const std::filesystem::path target(path_);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) Fail("cannot create a file in " + folder.string());
  temporary_ = std::move(pattern);
  WatchSignals(temporary_);
  GiveUsualPermissions(descriptor);
  close(descriptor);
}

PendingFile::~PendingFile() {
  if (committed_) return;
  ForgetPending();
  unlink(temporary_.c_str());
}

void PendingFile::Commit() {
  const bool renamed = replace_ ? std::rename(temporary_.c_str(), path_.c_str()) == 0
                                : RenameWithoutReplacing(temporary_, path_);
  if (!renamed) {
    if (errno == EEXIST)
      throw OutputError("the file appeared while it was written; nothing replaced");
    Fail("cannot put the file in place");
  }
  ForgetPending();
  committed_ = true;
}

}  // namespace batch
