#include "saving/safe_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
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

// 0, or the reason the contents of the file open on `from` could not all be copied into `to`.
int CopyContents(int from, int to) {
  std::array<char, 1 << 16> buffer;
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got == 0) return 0;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (const int error = WriteAll(to, buffer.data(), static_cast<std::size_t>(got)); error != 0) {
      return error;
    }
    offset += got;
  }
}

// Linux's own call; elsewhere (the page's emscripten runtime) the next way is taken.
int RenameNoReplace(const char* from, const char* to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  static_cast<void>(from);
  static_cast<void>(to);
  errno = ENOSYS;
  return -1;
#endif
}

// Some file systems have nothing to sync for a folder and say so with EINVAL; their names last
// as well as they can be made to.
int SyncFolderAt(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether `path` itself, not a link there, is the file open on `fd`.
bool NamesFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && SameFile(named, open);
}

// A path to the folder open on `fd` that no later change of its name can redirect (Linux's
// /proc/self/fd), else its name `name`.
std::string SteadyPath(int fd, const std::string& name) {
  const std::string steady = "/proc/self/fd/" + std::to_string(fd);
  struct stat viaProc {};
  struct stat open {};
  const bool same =
      ::stat(steady.c_str(), &viaProc) == 0 && ::fstat(fd, &open) == 0 && SameFile(viaProc, open);
  return same ? steady : name;
}

// The folder mkdtemp made, not one another user put under its name since: ours and closed to all.
bool IsPrivateFolder(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
         (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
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
      [](const char* from, const char* to) { return RenameNoReplace(from, to); },
      [](const char* from, const char* to) { return ::link(from, to); },
      [](const char* path) { return ::unlink(path); },
      [](const char* folder) { return SyncFolderAt(folder); },
  };
}

const FileCalls& FileCalls::Instance() {
  static const FileCalls system = System();
  return currentCalls != nullptr ? *currentCalls : system;
}

void FileCalls::SetInstance(const FileCalls* calls) { currentCalls = calls; }

SafeFile::SafeFile(std::string folder, std::string_view name, Writer writer)
    : folder_(std::move(folder)) {
  if (writer == Writer::Library) {
    MakePrivateFolder(name);
  } else {
    CreateTemporaryFile(name);
  }
  temporaryListed_.emplace(temporary_, UnfinishedName::Kind::File);
}

void SafeFile::CreateTemporaryFile(std::string_view name) {
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    temporary_ = InFolder(folder_, "." + std::string(name) + "." + RandomSuffix() + ".part");
    // Readable too, for the copy that gives a name where nothing else can.
    fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0) return;
    if (errno != EEXIST) Fail(folder_, errno);
  }
  Fail(folder_, EEXIST);
}

// The library is handed a path through the folder's descriptor where the system has one, so that
// another user who renames the folder and puts a link under its name redirects nothing.
void SafeFile::MakePrivateFolder(std::string_view name) {
  std::string pattern = InFolder(folder_, "." + std::string(name) + ".XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) Fail(folder_, errno);
  privateFolderFd_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (privateFolderFd_ < 0 || !IsPrivateFolder(privateFolderFd_)) {
    const int error = privateFolderFd_ < 0 ? errno : EEXIST;
    if (privateFolderFd_ >= 0) ::close(privateFolderFd_);
    ::rmdir(pattern.c_str());
    Fail(folder_, error);
  }
  privateFolder_ = pattern;
  privateFolderListed_.emplace(privateFolder_, UnfinishedName::Kind::Folder);
  temporary_ = InFolder(SteadyPath(privateFolderFd_, privateFolder_), name);
}

SafeFile::~SafeFile() {
  try {
    Discard();
  } catch (...) {  // out of memory for a message nobody would read
  }
  if (privateFolderFd_ >= 0) ::close(privateFolderFd_);
}

std::FILE* SafeFile::Stream() {
  if (stream_ == nullptr) {
    stream_ = ::fdopen(fd_, "wb");
    if (stream_ == nullptr) Fail(folder_, errno);
  }
  return stream_;
}

void SafeFile::CloseFile() {
  // Closing can fail only for data the commit's fsync has already seen to, or for a file that
  // is being thrown away.
  if (stream_ != nullptr) {
    std::fclose(stream_);
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
  stream_ = nullptr;
  fd_ = -1;
}

std::string SafeFile::Discard() {
  CloseFile();
  const FileCalls& calls = FileCalls::Instance();
  std::string leftOver;
  bool removed = false;
  if (pending_) {
    pending_ = false;
    temporaryListed_.reset();
    if (calls.unlink(temporary_.c_str()) == 0 || errno == ENOENT) {
      removed = true;
    } else {
      leftOver = "; an unfinished hidden file stays in " + folder_ + ": " + SystemReason(errno);
    }
  }
  if (!privateFolder_.empty()) {
    privateFolderListed_.reset();
    if (::rmdir(std::exchange(privateFolder_, {}).c_str()) == 0) {
      removed = true;
    } else if (leftOver.empty()) {
      leftOver = "; an unfinished hidden folder stays in " + folder_ + ": " + SystemReason(errno);
    }
  }
  if (removed && leftOver.empty() && calls.syncFolder(folder_.c_str()) != 0) {
    leftOver = "; the folder " + folder_ +
               " could not be synced, so a hidden file may come back after a power cut: " +
               SystemReason(errno);
  }
  return leftOver;
}

// A file system may report a failed write only when the data are flushed; a name given before
// that could leave an empty file under it after a crash.
void SafeFile::ReadyToName(const std::string& path) {
  if (stream_ != nullptr && std::fflush(stream_) != 0) Fail(path, errno);
  if (fd_ < 0) {  // the library's file, in the private folder
    fd_ = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) Fail(path, errno);
  }
  if (::fsync(fd_) != 0) Fail(path, errno);
  if (!NamesFile(temporary_, fd_)) {
    pending_ = false;  // the name is another's; the file written has no name left to remove
    throw SaveError(path,
                    "another program put a file of its own under the hidden name it was being "
                    "written to; nothing was saved");
  }
}

// A name given or taken away lasts only once its folder is on the disk.
void SafeFile::SyncFolder(const std::string& path) const {
  if (FileCalls::Instance().syncFolder(folder_.c_str()) != 0) {
    throw SaveError(
        path, "saved, but the folder " + folder_ +
                  " could not be synced, so a power cut may still undo it: " + SystemReason(errno));
  }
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
    case Way::RenameNoReplace:  // atomic, and the temporary name is gone with it
      if (calls.renameNoReplace(temporary_.c_str(), path.c_str()) != 0) {
        return failed({EINVAL, ENOSYS, EOPNOTSUPP});
      }
      pending_ = false;
      temporaryListed_.reset();
      break;
    case Way::HardLink:  // atomic; the temporary name is removed afterwards
      if (calls.link(temporary_.c_str(), path.c_str()) != 0) {
        return failed({EPERM, ENOSYS, EOPNOTSUPP});  // EPERM: a file system without hard links
      }
      break;
    case Way::ExclusiveCopy:
      return CopyTo(path);
  }
  SyncFolder(path);
  return Claimed::Done;
}

// The name is created here, so a half-copied file is ours to remove, and an interruption removes
// it too until the folder is synced. Only its last write makes it whole: until then a reader may
// see it half filled, and a power cut or a kill that cannot be caught may leave it so.
SafeFile::Claimed SafeFile::CopyTo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0 && errno == EEXIST) return Claimed::NameTaken;
  if (fd < 0) Fail(path, errno);
  const UnfinishedName copying(path, UnfinishedName::Kind::File);
  int error = CopyContents(fd_, fd);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    SyncFolder(path);
    return Claimed::Done;
  }
  if (FileCalls::Instance().unlink(path.c_str()) != 0) {
    throw SaveError(path, SystemReason(error) +
                              "; the incomplete file could not be removed: " + SystemReason(errno));
  }
  Fail(path, error);
}

// Saved under its name; the temporary name and the private folder must go too, or the user finds
// a hidden copy.
void SafeFile::RemoveLeftovers(const std::string& path) {
  const bool removing = pending_ || !privateFolder_.empty();
  if (pending_) {
    pending_ = false;
    temporaryListed_.reset();
    if (FileCalls::Instance().unlink(temporary_.c_str()) != 0) {
      const int error = errno;
      privateFolder_.clear();  // which holds the copy, and goes unmentioned: the copy is told
      privateFolderListed_.reset();
      throw SaveError(path, "saved, but a hidden copy of it could not be removed from " + folder_ +
                                ": " + SystemReason(error));
    }
  }
  if (!privateFolder_.empty()) {
    privateFolderListed_.reset();
    if (::rmdir(std::exchange(privateFolder_, {}).c_str()) != 0) {
      throw SaveError(path,
                      "saved, but the hidden folder it was written in could not be removed "
                      "from " +
                          folder_ + ": " + SystemReason(errno));
    }
  }
  if (removing) SyncFolder(path);
  CloseFile();
}

bool SafeFile::CommitIfFree(const std::string& path) {
  ReadyToName(path);
  for (;;) {
    switch (Claim(path)) {
      case Claimed::Done:
        RemoveLeftovers(path);
        return true;
      case Claimed::NameTaken:
        return false;
      case Claimed::NotSupported:
        way_ = static_cast<Way>(static_cast<int>(way_) + 1);
        break;
    }
  }
}

void SafeFile::CommitReplacing(const std::string& path) {
  ReadyToName(path);
  if (std::rename(temporary_.c_str(), path.c_str()) != 0) Fail(path, errno);
  pending_ = false;
  temporaryListed_.reset();
  SyncFolder(path);
  RemoveLeftovers(path);
}

std::string CandidateName(std::string_view stem, std::string_view extension, int attempt) {
  std::string name(stem);
  if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
  return name + std::string(extension);
}

std::string SaveUnderFreeName(const std::string& folder, std::string_view stem,
                              std::string_view extension,
                              const std::function<void(const std::string& path)>& write) {
  SafeFile file(folder, CandidateName(stem, extension, 1), SafeFile::Writer::Library);
  try {
    try {
      write(file.LibraryPath());
    } catch (const SaveError& error) {
      throw SaveError(folder, error.Reason());  // never the private folder's hidden name
    }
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
