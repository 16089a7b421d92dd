#include "report/placement.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "report/classic_locale.h"
#include "report/error.h"

namespace report {
namespace {

constexpr int kMaxNameAttempts = 1000;
constexpr int kMaxTemporaryAttempts = 100;

[[noreturn]] void Fail(const std::string& what, const QString& path, int error) {
  throw ReportError(what + " " + path.toStdString() + ": " + EnglishReason(error));
}

// The file the workbook is written to before it gets its name. It is created here, exclusively and
// with the user's default permissions, and removed again unless it was moved into place.
class TemporaryFile {
 public:
  // Hidden, and named after the report, so an error about it tells the user which one it was.
  TemporaryFile(const QString& folder, const QString& stem) {
    for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
      path_ = QDir(folder).filePath(QStringLiteral(".%1.xlsx.%2.part")
                                        .arg(stem)
                                        .arg(QRandomGenerator::global()->generate64(), 0, 36));
      const int fd =
          ::open(path_.toStdString().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      if (errno != EEXIST) Fail("Cannot write the report into", folder, errno);
    }
    Fail("Cannot write the report into", folder, EEXIST);
  }
  ~TemporaryFile() {
    if (!path_.isEmpty()) ::unlink(path_.toStdString().c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const QString& Path() const { return path_; }
  void Forget() { path_.clear(); }

 private:
  QString path_;
};

enum class Move { Done, NameTaken };

// Atomic and never over an existing file, so two reports saved at the same second in two programs
// cannot take the same name.
Move MoveWithoutReplacing(const QString& from, const QString& to) {
  const std::string source = from.toStdString();
  const std::string target = to.toStdString();
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return Move::Done;
  }
  if (errno == EEXIST) return Move::NameTaken;
  if (errno != EINVAL && errno != ENOSYS) Fail("Cannot save the report as", to, errno);
  // Filesystems without an exclusive rename (NFS among them) still refuse a link over a name.
  if (::link(source.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) return Move::NameTaken;
    Fail("Cannot save the report as", to, errno);
  }
  ::unlink(source.c_str());
  return Move::Done;
}

}  // namespace

void MakeFolder(const QString& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.toStdString(), error);
  if (error) {
    throw ReportError("Cannot create the folder " + folder.toStdString() +
                      " for the report: " + EnglishReason(error.value()));
  }
}

QString CandidateName(const QString& stem, int attempt) {
  return attempt == 1 ? stem + QStringLiteral(".xlsx")
                      : QStringLiteral("%1 (%2).xlsx").arg(stem).arg(attempt);
}

QString SaveUnderFreeName(const QString& folder, const QString& stem,
                          const std::function<void(const std::string& path)>& write) {
  TemporaryFile temporary(folder, stem);
  write(temporary.Path().toStdString());
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const QString path = QDir(folder).filePath(CandidateName(stem, attempt));
    if (MoveWithoutReplacing(temporary.Path(), path) == Move::Done) {
      temporary.Forget();
      return path;
    }
  }
  throw ReportError("Cannot save the report in " + folder.toStdString() + ": the names " +
                    CandidateName(stem, 1).toStdString() + " to " +
                    CandidateName(stem, kMaxNameAttempts).toStdString() + " are all taken");
}

}  // namespace report
