#include "report/placement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <initializer_list>

#include "report/classic_locale.h"
#include "report/error.h"

namespace report {
namespace {

constexpr int kMaxNameAttempts = 1000;
constexpr int kMaxTemporaryAttempts = 100;

[[noreturn]] void Fail(const std::string& what, const QString& path, int error) {
  throw ReportError(what + " " + path.toStdString() + ": " + EnglishReason(error));
}

std::string SavedButCopyStays(const QString& path) {
  return "The report was saved as " + path.toStdString() +
         ", but a hidden copy of it could not be removed from " +
         QFileInfo(path).path().toStdString();
}

// 0 when the path names a folder, else the reason it does not.
int FolderError(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// The file the workbook is written to before it gets its name. It is created here, exclusively and
// with the user's default permissions, and removed again unless its name was claimed by a rename.
class TemporaryFile {
 public:
  // Hidden, and named after the report, so a user who meets one knows which report it was.
  TemporaryFile(const QString& folder, const QString& stem) {
    for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
      path_ = QDir(folder)
                  .filePath(QStringLiteral(".%1.xlsx.%2.part")
                                .arg(stem)
                                .arg(QRandomGenerator::global()->generate64(), 0, 36))
                  .toStdString();
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      if (errno != EEXIST) Fail("Cannot write the report into", folder, errno);
    }
    Fail("Cannot write the report into", folder, EEXIST);
  }
  // Only an unexpected error (out of memory) gets here with the file still there; every error of
  // the report's own removes it through Remove() first, so that a failed removal is told.
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Path() const { return path_; }

  // 0, or the reason the file could not be removed.
  int Remove() {
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return errno;
    path_.clear();
    return 0;
  }

  // A rename took the file away under its new name.
  void Forget() { path_.clear(); }

 private:
  std::string path_;
};

enum class Claimed { Done, NameTaken, NotSupported };

// How a failed claim goes on: a taken name makes the next one be tried, a missing feature of the
// file system the next way, and anything else is an error naming the file the user would have got.
Claimed AfterFailure(int error, const QString& to, std::initializer_list<int> notSupported) {
  if (error == EEXIST) return Claimed::NameTaken;
  for (const int missing : notSupported) {
    if (error == missing) return Claimed::NotSupported;
  }
  Fail("Cannot save the report as", to, error);
}

Claimed RenameNoReplace(const std::string& from, const QString& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.toStdString().c_str(), RENAME_NOREPLACE) ==
      0) {
    return Claimed::Done;
  }
  return AfterFailure(errno, to, {EINVAL, ENOSYS, EOPNOTSUPP});
}

// EPERM is how a file system without hard links refuses one.
Claimed HardLink(const std::string& from, const QString& to) {
  if (::link(from.c_str(), to.toStdString().c_str()) == 0) return Claimed::Done;
  return AfterFailure(errno, to, {EPERM, ENOSYS, EOPNOTSUPP});
}

bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) {
      data += written;
      size -= written;
    }
  }
  return true;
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
    if (got < 0 || !WriteAll(to, buffer.data(), got)) {
      error = errno;
      break;
    }
  }
  ::close(source);
  return error;
}

// Network file systems may report a failed write only when the file is closed.
Claimed ExclusiveCopy(const std::string& from, const QString& to) {
  const std::string target = to.toStdString();
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return AfterFailure(errno, to, {});
  int error = CopyContents(from, fd);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return Claimed::Done;
  // The name was created here, so the half-copied file under it is ours to take away.
  if (::unlink(target.c_str()) != 0) {
    throw ReportError("Cannot save the report as " + target + ": " + EnglishReason(error) +
                      "; the incomplete file could not be removed: " + EnglishReason(errno));
  }
  Fail("Cannot save the report as", to, error);
}

Claimed Claim(NameClaim way, const std::string& from, const QString& to) {
  constexpr std::array kClaims{&RenameNoReplace, &HardLink, &ExclusiveCopy};  // as NameClaim
  return kClaims.at(static_cast<std::size_t>(way))(from, to);
}

QString ClaimFreeName(TemporaryFile& temporary, const QString& folder, const QString& stem,
                      std::span<const NameClaim> claims) {
  auto way = claims.begin();
  for (int attempt = 1; attempt <= kMaxNameAttempts && way != claims.end();) {
    const QString path = QDir(folder).filePath(CandidateName(stem, attempt));
    switch (Claim(*way, temporary.Path(), path)) {
      case Claimed::Done:
        if (*way == NameClaim::RenameNoReplace) {
          temporary.Forget();
        } else if (const int error = temporary.Remove(); error != 0) {
          temporary.Forget();  // told here, so not told again as an unfinished file
          throw ReportError(SavedButCopyStays(path) + ": " + EnglishReason(error));
        }
        return path;
      case Claimed::NameTaken:
        ++attempt;
        break;
      case Claimed::NotSupported:
        ++way;
        break;
    }
  }
  if (way == claims.end()) {
    throw ReportError("Cannot save the report in " + folder.toStdString() +
                      ": its file system cannot give a file a name without replacing another");
  }
  throw ReportError("Cannot save the report in " + folder.toStdString() + ": the names " +
                    CandidateName(stem, 1).toStdString() + " to " +
                    CandidateName(stem, kMaxNameAttempts).toStdString() + " are all taken");
}

}  // namespace

QString UsersDocumentsFolder() {
  const QString home = QFile::decodeName(qgetenv("HOME"));
  if (home.isEmpty()) {
    throw ReportError("Cannot save the report: no home folder is set (HOME is empty)");
  }
  if (QDir::isRelativePath(home)) {
    throw ReportError("Cannot save the report: the home folder " + home.toStdString() +
                      " is not an absolute path");
  }
  if (const int error = FolderError(home.toStdString()); error != 0) {
    Fail("Cannot save the report in the home folder", home, error);
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? home : documents;
}

void MakeFolder(const QString& folder) {
  const std::string path = folder.toStdString();
  const int error = FolderError(path);
  if (error == 0) return;
  const std::string what = "Cannot create the folder " + path + " for the report: ";
  if (error != ENOENT) throw ReportError(what + EnglishReason(error));
  if (::mkdir(path.c_str(), 0777) == 0) return;
  if (errno == ENOENT) {
    throw ReportError(what + "the folder " + QFileInfo(folder).path().toStdString() +
                      " that would hold it does not exist");
  }
  throw ReportError(what + EnglishReason(errno));
}

QString CandidateName(const QString& stem, int attempt) {
  return attempt == 1 ? stem + QStringLiteral(".xlsx")
                      : QStringLiteral("%1 (%2).xlsx").arg(stem).arg(attempt);
}

QString SaveUnderFreeName(const QString& folder, const QString& stem,
                          const std::function<void(const std::string& path)>& write,
                          std::span<const NameClaim> claims) {
  TemporaryFile temporary(folder, stem);
  try {
    write(temporary.Path());
    return ClaimFreeName(temporary, folder, stem, claims);
  } catch (const ReportError& error) {
    if (const int removal = temporary.Remove(); removal != 0) {
      throw ReportError(std::string(error.what()) + "; an unfinished hidden file stays in " +
                        folder.toStdString() + ": " + EnglishReason(removal));
    }
    throw;
  }
}

}  // namespace report
