#include "saving/safe_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "saving/hidden_name.h"
#include "saving/system_reason.h"
#include "saving/wording.h"

namespace saving {
namespace {

// The saving's texts in the language its front end set.
const char* _(const char* english) { return Worded(english); }

// Linux's own calls; elsewhere (the page's emscripten runtime) a file system of the browser's
// memory, where the next way is taken.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr bool kLinux = true;
#else
constexpr bool kLinux = false;
#endif

constexpr int kMaxNameAttempts = 1000;
constexpr int kMaxHiddenAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the user's umask, as for any new file
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPermissionBits = 07777;

const FileCalls* currentCalls = nullptr;

[[noreturn]] void Fail(const std::string& file, int error) {
  throw SaveError(file, SystemReason(error));
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return (std::filesystem::path(folder) / name).string();
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// A call made again for as long as a signal interrupts it.
template <class Call>
auto Retried(const Call& call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// 0, or the reason not all of `data` could be written.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = Retried([&] { return ::write(fd, data, size); });
    if (written < 0) return errno;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int OpenUnnamed(int folder, mode_t mode) {
  if constexpr (!kLinux) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// A process without CAP_DAC_READ_SEARCH may not link by the descriptor itself, only through
// /proc.
int LinkUnnamed(int file, int folder, const char* to) {
  if (::linkat(file, "", folder, to, AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return -1;
  const std::string viaProc = "/proc/self/fd/" + std::to_string(file);
  return ::linkat(AT_FDCWD, viaProc.c_str(), folder, to, AT_SYMLINK_FOLLOW);
}

int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
#else
  static_cast<void>(fromFolder);
  static_cast<void>(from);
  static_cast<void>(toFolder);
  static_cast<void>(to);
  errno = ENOSYS;
  return -1;
#endif
}

// Some file systems have nothing to sync for a folder and say so with EINVAL; their names last
// as well as they can be made to.
int SyncFolderAt(int folder) {
  const int fd = Retried([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return -1;
  const int result = Retried([&] { return ::fsync(fd); }) == 0 || errno == EINVAL ? 0 : -1;
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

// Every name of the file system the file is on, its folder's among them: where the folder cannot
// be opened to be synced (a folder the user may write to but not read).
int SyncFileSystemOf(int fd) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return ::syncfs(fd);
#else
  static_cast<void>(fd);
  errno = ENOSYS;
  return -1;
#endif
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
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

// The folder made here, not one another user put under its name since: ours and closed to all.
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
      [](int folder, mode_t mode) { return OpenUnnamed(folder, mode); },
      [](int file, int folder, const char* to) { return LinkUnnamed(file, folder, to); },
      [](int fromFolder, const char* from, int toFolder, const char* to) {
        return RenameNoReplace(fromFolder, from, toFolder, to);
      },
      [](int fromFolder, const char* from, int toFolder, const char* to) {
        return ::linkat(fromFolder, from, toFolder, to, 0);
      },
      [](int folder, const char* name, int flags) { return ::unlinkat(folder, name, flags); },
      [](int folder) { return SyncFolderAt(folder); },
      [](int file) { return SyncFileSystemOf(file); },
  };
}

const FileCalls& FileCalls::Instance() {
  static const FileCalls system = System();
  return currentCalls != nullptr ? *currentCalls : system;
}

void FileCalls::SetInstance(const FileCalls* calls) { currentCalls = calls; }

SafeFile::SafeFile(std::string folder, std::string_view name, Writer writer)
    : folder_(std::move(folder)), name_(name) {
  RemoveStaleSaves(folder_);
  OpenFolder();
  if (writer == Writer::Stream && CreateUnnamedFile()) return;
  MakePrivateFolder(name);
  if (writer == Writer::Stream) CreateFileInPrivateFolder();
}

void SafeFile::OpenFolder() {
  folderFd_ = Retried([&] { return ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
  if (folderFd_ < 0) Fail(folder_, errno);
}

// Locked like a private folder, for the moment it has a hidden name on its way to replace a file.
bool SafeFile::CreateUnnamedFile() {
  fd_ = Retried([&] { return FileCalls::Instance().openUnnamed(folderFd_, kNewFileMode); });
  if (fd_ < 0) {
    // File systems without unnamed files, and kernels that predate them (O_TMPFILE includes
    // O_DIRECTORY, which they take for an attempt to open the folder for writing).
    if (IsOneOf(errno, {EOPNOTSUPP, EISDIR, EINVAL, ENOSYS})) return false;
    Fail(folder_, errno);
  }
  Retried([&] { return ::flock(fd_, LOCK_EX); });
  unnamed_ = true;
  return true;
}

// The library is handed a path through the private folder's descriptor where the system has one,
// so that another user who renames the folder and puts a link under its name redirects nothing.
void SafeFile::MakePrivateFolder(std::string_view name) {
  for (int attempt = 0; privateFolder_.empty(); ++attempt) {
    const std::string hidden = HiddenName(name, Hidden::Folder);
    const EndingSignalsHeld held;
    if (Retried([&] { return ::mkdirat(folderFd_, hidden.c_str(), kPrivateFolderMode); }) == 0) {
      privateFolder_ = hidden;
      privateFolderListed_.emplace(InFolder(folder_, hidden), UnfinishedName::Kind::Folder);
    } else if (errno != EEXIST || attempt == kMaxHiddenAttempts) {
      Fail(folder_, errno);
    }
  }
  privateFolderFd_ = Retried([&] {
    return ::openat(folderFd_, privateFolder_.c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  });
  if (privateFolderFd_ < 0 || !IsPrivateFolder(privateFolderFd_)) {
    const int error = privateFolderFd_ < 0 ? errno : EEXIST;
    RemovePrivateFolder();
    Fail(folder_, error);
  }
  Retried([&] { return ::flock(privateFolderFd_, LOCK_EX); });
  libraryPath_ = InFolder(SteadyPath(privateFolderFd_, InFolder(folder_, privateFolder_)), name_);
}

void SafeFile::CreateFileInPrivateFolder() {
  // Readable too, for the data to be synced.
  fd_ = Retried([&] {
    return ::openat(privateFolderFd_, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                    kNewFileMode);
  });
  if (fd_ < 0) {
    const int error = errno;
    RemovePrivateFolder();
    Fail(folder_, error);
  }
}

SafeFile::~SafeFile() {
  try {
    Discard();
  } catch (...) {  // out of memory for a message nobody would read
  }
  if (folderFd_ >= 0) ::close(folderFd_);
}

// The stream's writes, for the C library's stdio, which would give up on an interrupted one. The
// first failure is kept for the commit: a stream that failed in a large write has nothing left to
// flush.
ssize_t SafeFile::WriteToDescriptor(void* file, const char* data, std::size_t size) {
  auto* self = static_cast<SafeFile*>(file);
  if (const int error = WriteAll(self->fd_, data, size); error != 0) {
    if (self->writeError_ == 0) self->writeError_ = error;
    errno = error;
    return 0;  // the C library marks the stream failed
  }
  return static_cast<ssize_t>(size);
}

std::FILE* SafeFile::Stream() {
  if (stream_ == nullptr) {
    stream_ = ::fopencookie(this, "wb", {nullptr, WriteToDescriptor, nullptr, nullptr});
    if (stream_ == nullptr) Fail(folder_, errno);
  }
  return stream_;
}

void SafeFile::CloseFile() {
  // Closing can fail only for data the commit's fsync has already seen to, or for a file that
  // is being thrown away; a close is never made again, the descriptor is gone either way.
  if (stream_ != nullptr) std::fclose(stream_);
  if (fd_ >= 0) ::close(fd_);
  stream_ = nullptr;
  fd_ = -1;
}

// "" once the private folder and what it holds are gone, else the reason.
std::string SafeFile::RemovePrivateFolder() {
  std::string failure;
  const FileCalls& calls = FileCalls::Instance();
  if (!privateFolder_.empty() && !name_.empty() && privateFolderFd_ >= 0 &&
      Retried([&] { return calls.unlink(privateFolderFd_, name_.c_str(), 0); }) != 0 &&
      errno != ENOENT) {
    failure = SystemReason(errno);
  }
  if (privateFolderFd_ >= 0) ::close(privateFolderFd_);
  privateFolderFd_ = -1;
  if (!privateFolder_.empty()) {
    privateFolderListed_.reset();
    if (Retried([&] { return calls.unlink(folderFd_, privateFolder_.c_str(), AT_REMOVEDIR); }) !=
            0 &&
        failure.empty()) {
      failure = SystemReason(errno);
    }
    privateFolder_.clear();
  }
  return failure;
}

std::string SafeFile::Discard() {
  CloseFile();
  std::string leftOver;
  if (!hidden_.empty()) {
    hiddenListed_.reset();
    const FileCalls& calls = FileCalls::Instance();
    if (Retried([&] { return calls.unlink(folderFd_, hidden_.c_str(), 0); }) != 0 &&
        errno != ENOENT) {
      leftOver = _("; an unfinished hidden file stays in ") + folder_ + ": " + SystemReason(errno);
    }
    hidden_.clear();
  }
  const bool hadFolder = !privateFolder_.empty();
  if (const std::string failure = RemovePrivateFolder();
      hadFolder && !failure.empty() && leftOver.empty()) {
    leftOver = _("; an unfinished hidden folder stays in ") + folder_ + ": " + failure;
  }
  return leftOver;
}

// A file system may report a failed write only when the data are flushed; a name given before
// that could leave an empty file under it after a crash.
void SafeFile::ReadyToName(const std::string& path) {
  if (stream_ != nullptr && std::fflush(stream_) != 0 && writeError_ == 0) Fail(path, errno);
  if (writeError_ != 0) Fail(path, writeError_);
  if (fd_ < 0) {  // the library's file, in the private folder
    fd_ = Retried([&] {
      return ::openat(privateFolderFd_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (fd_ < 0) Fail(path, errno);
  }
  if (Retried([&] { return ::fsync(fd_); }) != 0) Fail(path, errno);
}

// A file replaced keeps who may read it: a file of mode 600 must not come back 644.
void SafeFile::KeepOwnerAndModeOf(const std::string& name, const std::string& path) {
  struct stat old {};
  if (Retried([&] { return ::fstatat(folderFd_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW); }) != 0 ||
      !S_ISREG(old.st_mode)) {
    return;
  }
  struct stat written {};
  if (::fstat(fd_, &written) == 0 &&
      (written.st_uid != old.st_uid || written.st_gid != old.st_gid)) {
    // Only a privileged process may give a file away; the group alone where the user is in it.
    if (Retried([&] { return ::fchown(fd_, old.st_uid, old.st_gid); }) != 0) {
      Retried([&] { return ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid); });
    }
  }
  if (Retried([&] { return ::fchmod(fd_, old.st_mode & kPermissionBits); }) != 0) {
    Fail(path, errno);
  }
}

// One step that never replaces a file: the unnamed file linked, else a rename without replacing,
// else a second name linked (some FUSE and network mounts lack the rename, and refuse it with one
// of the errors listed). A file system with neither refuses the save: a name created first and
// filled afterwards would be a partial file under it until the end.
bool SafeFile::Claim(const std::string& name, const std::string& path) {
  const FileCalls& calls = FileCalls::Instance();
  const auto taken = [&] {
    if (errno == EEXIST) return false;
    Fail(path, errno);
  };
  if (unnamed_) {
    if (Retried([&] { return calls.linkUnnamed(fd_, folderFd_, name.c_str()); }) != 0) {
      return taken();
    }
    return true;
  }
  if (Retried([&] {
        return calls.renameNoReplace(privateFolderFd_, name_.c_str(), folderFd_, name.c_str());
      }) == 0) {
    name_.clear();  // the file has left the private folder
    return true;
  }
  if (!IsOneOf(errno, {EINVAL, ENOSYS, EOPNOTSUPP})) return taken();
  if (Retried([&] {
        return calls.link(privateFolderFd_, name_.c_str(), folderFd_, name.c_str());
      }) == 0) {
    return true;
  }
  if (!IsOneOf(errno, {EPERM, ENOSYS, EOPNOTSUPP})) return taken();  // EPERM: no hard links
  throw SaveError(path,
                  _("this file system gives a file a name only by replacing another, so nothing "
                    "was saved"));
}

bool SafeFile::CommitIfFree(const std::string& path) {
  const std::string name = NameOf(path);
  ReadyToName(path);
  if (!Claim(name, path)) return false;
  Named(path);
  return true;
}

// The unnamed file takes a hidden name of its own first, since only a name can replace another.
void SafeFile::LinkHidden(const std::string& path) {
  const FileCalls& calls = FileCalls::Instance();
  for (int attempt = 0; hidden_.empty(); ++attempt) {
    const std::string hidden = HiddenName(NameOf(path), Hidden::File);
    const EndingSignalsHeld held;
    if (Retried([&] { return calls.linkUnnamed(fd_, folderFd_, hidden.c_str()); }) == 0) {
      hidden_ = hidden;
      hiddenListed_.emplace(InFolder(folder_, hidden_), UnfinishedName::Kind::File);
    } else if (errno != EEXIST || attempt == kMaxHiddenAttempts) {
      Fail(path, errno);
    }
  }
}

void SafeFile::CommitReplacing(const std::string& path) {
  const std::string name = NameOf(path);
  ReadyToName(path);
  KeepOwnerAndModeOf(name, path);
  if (unnamed_) LinkHidden(path);
  const int from = unnamed_ ? folderFd_ : privateFolderFd_;
  const std::string& fromName = unnamed_ ? hidden_ : name_;
  if (Retried([&] { return ::renameat(from, fromName.c_str(), folderFd_, name.c_str()); }) != 0) {
    Fail(path, errno);
  }
  hiddenListed_.reset();
  hidden_.clear();
  if (!unnamed_) name_.clear();
  Named(path);
}

// The file is in place under its name: nothing that fails from here on unsaves it, so it is told
// as a warning.
void SafeFile::Named(const std::string& path) {
  SyncFolder(path);
  if (const std::string failure = RemovePrivateFolder(); !failure.empty() && warning_.empty()) {
    warning_ = _("the hidden folder it was written in could not be removed from ") + folder_ +
               ": " + failure;
  }
  CloseFile();
}

// A name given lasts only once its folder is on the disk.
void SafeFile::SyncFolder(const std::string& path) {
  if (Retried([&] { return FileCalls::Instance().syncFolder(folderFd_); }) == 0) return;
  const int error = errno;
  if (Retried([&] { return FileCalls::Instance().syncFileSystem(fd_); }) == 0) return;
  static_cast<void>(path);
  warning_ = _("the folder ") + folder_ +
             _(" could not be synced, so a power cut may still undo the save: ") +
             SystemReason(error);
}

std::string CandidateName(std::string_view stem, std::string_view extension, int attempt) {
  std::string name(stem);
  if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
  return name + std::string(extension);
}

Saved SaveUnderFreeName(const std::string& folder, std::string_view stem,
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
      if (file.CommitIfFree(path)) return {path, file.Warning()};
    }
    throw SaveError(folder, _("the names ") + CandidateName(stem, extension, 1) + _(" to ") +
                                CandidateName(stem, extension, kMaxNameAttempts) +
                                _(" are all taken"));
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
