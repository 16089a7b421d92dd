#include "saving/safe_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <utility>

#include "saving/system_reason.h"

namespace saving {
namespace {

constexpr int kMaxTemporaryAttempts = 100;
constexpr int kMaxNameAttempts = 1000;
constexpr mode_t kNewFileMode = 0666;  // less the user's umask, as for any new file

const FileCalls* currentCalls = nullptr;

[[noreturn]] void Fail(const std::string& file, int error) {
  throw SaveError(file, SystemReason(error));
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return (std::filesystem::path(folder) / name).string();
}

std::string RandomSuffix() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (std::uint64_t value = engine(); value != 0; value /= kDigits.size()) {
    suffix += kDigits[value % kDigits.size()];
  }
  return suffix;
}

// 0, or the reason not all of `data` could be written.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno != EINTR) return errno;
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  return 0;
}

// 0, or the reason the contents of `from` could not all be copied into `to`.
int CopyContents(const std::string& from, int to) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno;
  std::array<char, 1 << 16> buffer;
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(source, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    error = got < 0 ? errno : WriteAll(to, buffer.data(), static_cast<std::size_t>(got));
    if (error != 0) break;
  }
  if (::close(source) != 0 && error == 0) error = errno;
  return error;
}

bool IsOneOf(int error, std::initializer_list<int> errors) {
  for (const int each : errors) {
    if (error == each) return true;
  }
  return false;
}

}  // namespace

SaveError::SaveError(std::string file, std::string reason)
    : std::runtime_error(file + ": " + reason),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

FileCalls FileCalls::System() {
  return {
      [](const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
        // A C library without renameat2 (the web page's): the hard link stands in for it.
        static_cast<void>(from);
        static_cast<void>(to);
        errno = ENOSYS;
        return -1;
#endif
      },
      [](const char* from, const char* to) { return ::link(from, to); },
      [](const char* path) { return ::unlink(path); },
  };
}

const FileCalls& FileCalls::Instance() {
  static const FileCalls system = System();
  return currentCalls != nullptr ? *currentCalls : system;
}

void FileCalls::SetInstance(const FileCalls* calls) { currentCalls = calls; }

SafeFile::SafeFile(std::string folder, std::string_view name) : folder_(std::move(folder)) {
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    temporary_ = InFolder(folder_, "." + std::string(name) + "." + RandomSuffix() + ".part");
    const int fd =
        ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) {
      if (::close(fd) == 0) return;
      const int error = errno;
      ::unlink(temporary_.c_str());  // empty and never named, so its removal can only help
      pending_ = false;
      Fail(folder_, error);
    }
    if (errno != EEXIST) {
      pending_ = false;
      Fail(folder_, errno);
    }
  }
  pending_ = false;
  Fail(folder_, EEXIST);
}

// Only an unexpected error (out of memory) gets here with the file pending: every failure of the
// saving's own goes through Discard(), which says when the removal failed.
SafeFile::~SafeFile() {
  if (pending_) FileCalls::Instance().unlink(temporary_.c_str());
}

std::string SafeFile::Discard() {
  if (!pending_) return {};
  pending_ = false;
  if (FileCalls::Instance().unlink(temporary_.c_str()) == 0 || errno == ENOENT) return {};
  return "; an unfinished hidden file stays in " + folder_ + ": " + SystemReason(errno);
}

// A file system may report a failed write only when the data are flushed; a rename before that
// could leave an empty file under the name after a crash.
void SafeFile::SyncToDisk(const std::string& path) const {
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 || error != 0) Fail(path, error != 0 ? error : errno);
}

// The ways in order, best first. A file system that lacks one (some FUSE and network mounts have
// neither of the first two, and refuse them with one of the errors listed) makes the next one be
// tried; an exclusive create works everywhere.
SafeFile::Claimed SafeFile::Claim(const std::string& path) {
  const FileCalls& calls = FileCalls::Instance();
  const auto failed = [&](std::initializer_list<int> notSupported) {
    if (errno == EEXIST) return Claimed::NameTaken;
    if (IsOneOf(errno, notSupported)) return Claimed::NotSupported;
    Fail(path, errno);
  };
  switch (way_) {
    case 0:  // atomic, and the temporary name is gone with it
      if (calls.renameNoReplace(temporary_.c_str(), path.c_str()) == 0) {
        pending_ = false;
        return Claimed::Done;
      }
      return failed({EINVAL, ENOSYS, EOPNOTSUPP});
    case 1:  // atomic; the temporary name is removed afterwards
      if (calls.link(temporary_.c_str(), path.c_str()) != 0) {
        return failed({EPERM, ENOSYS, EOPNOTSUPP});  // EPERM: a file system without hard links
      }
      break;
    default: {  // the name is created here, so a half-copied file under it is ours to remove
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
      if (fd < 0) return failed({});
      int error = CopyContents(temporary_, fd);
      if (error == 0 && ::fsync(fd) != 0) error = errno;
      if (::close(fd) != 0 && error == 0) error = errno;
      if (error != 0) {
        if (calls.unlink(path.c_str()) != 0) {
          throw SaveError(path,
                          SystemReason(error) +
                              "; the incomplete file could not be removed: " + SystemReason(errno));
        }
        Fail(path, error);
      }
    }
  }
  // Saved under its name; the temporary one must go too, or the user finds a hidden copy.
  pending_ = false;
  if (calls.unlink(temporary_.c_str()) != 0) {
    throw SaveError(path, "saved, but a hidden copy of it could not be removed from " + folder_ +
                              ": " + SystemReason(errno));
  }
  return Claimed::Done;
}

bool SafeFile::CommitIfFree(const std::string& path) {
  SyncToDisk(path);
  for (;;) {
    switch (Claim(path)) {
      case Claimed::Done:
        return true;
      case Claimed::NameTaken:
        return false;
      case Claimed::NotSupported:
        ++way_;
        break;
    }
  }
}

void SafeFile::CommitReplacing(const std::string& path) {
  SyncToDisk(path);
  if (std::rename(temporary_.c_str(), path.c_str()) != 0) Fail(path, errno);
  pending_ = false;
}

std::string CandidateName(std::string_view stem, std::string_view extension, int attempt) {
  std::string name(stem);
  if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
  return name + std::string(extension);
}

std::string SaveUnderFreeName(const std::string& folder, std::string_view stem,
                              std::string_view extension,
                              const std::function<void(const std::string& path)>& write) {
  SafeFile file(folder, CandidateName(stem, extension, 1));
  try {
    write(file.TemporaryPath());
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
      const std::string path = InFolder(folder, CandidateName(stem, extension, attempt));
      if (file.CommitIfFree(path)) return path;
    }
    throw SaveError(folder, "the names " + CandidateName(stem, extension, 1) + " to " +
                                CandidateName(stem, extension, kMaxNameAttempts) +
                                " are all taken");
  } catch (const SaveError& error) {
    const std::string leftOver = file.Discard();
    if (leftOver.empty()) throw;
    throw SaveError(error.File(), error.Reason() + leftOver);
  } catch (...) {
    file.Discard();  // an error not of the saving's own has no place for the clause
    throw;
  }
}

}  // namespace saving
