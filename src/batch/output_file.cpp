#include "batch/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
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
  for (const int signal : kEndingSignals) std::signal(signal, RemovePendingAndEnd);
}

void ForgetPending() { pathPending.store(false); }

// The path itself, once it is known that it may be written: unless `replace`, an existing file is
// an error before anything is written.
const std::string& Writable(const std::string& path, bool replace) {
  struct stat status {};
  if (!replace && lstat(path.c_str(), &status) == 0) {
    throw OutputError("the file exists (--force replaces it)");
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path target(path);
  return target.has_parent_path() ? target.parent_path().string() : ".";
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

PendingFile::PendingFile(std::string path, bool replace) try
    : path_(std::move(path)),
      replace_(replace),
      file_(FolderOf(Writable(path_, replace_)), NameOf(path_)) {
  WatchSignals(file_.TemporaryPath());
} catch (const saving::SaveError& error) {
  throw OutputError("cannot create a file in " + error.File() + ": " + error.Reason());
}

PendingFile::~PendingFile() { ForgetPending(); }

void PendingFile::Commit() {
  try {
    if (replace_) {
      file_.CommitReplacing(path_);
    } else if (!file_.CommitIfFree(path_)) {
      throw OutputError("the file appeared while it was written; nothing replaced");
    }
  } catch (const saving::SaveError& error) {
    throw OutputError("cannot put the file in place: " + error.Reason());
  }
  ForgetPending();
}

std::string PendingFile::Discard() {
  ForgetPending();
  return file_.Discard();
}

}  // namespace batch
