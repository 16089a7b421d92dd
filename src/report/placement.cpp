#include "report/placement.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "report/error.h"
#include "saving/hidden_name.h"
#include "saving/system_reason.h"

namespace report {
namespace {

// Under the user's cache folder, named as the program is.
constexpr char kCacheFolderName[] = "elevator-sizer";

[[noreturn]] void Fail(const std::string& what, const QString& path, int error) {
  throw ReportError(what + " " + path.toStdString() + ": " + saving::SystemReason(error));
}

// How the message of a folder for the report that could not be made begins; the reason follows.
std::string CannotCreateFolder(const std::string& path) {
  return "Cannot create the folder " + path + " for the report: ";
}

// 0 when the path names a folder, else the reason it does not.
int FolderError(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// The user's home folder. Throws ReportError when HOME does not name an existing folder.
QString UsersHome() {
  const QString home = QFile::decodeName(qgetenv("HOME"));
  if (home.isEmpty()) {
    throw ReportError(std::string(kCannotSave) + "no home folder is set (HOME is empty)");
  }
  if (QDir::isRelativePath(home)) {
    throw ReportError(std::string(kCannotSave) + "the home folder " + home.toStdString() +
                      " is not an absolute path");
  }
  if (const int error = FolderError(home.toStdString()); error != 0) {
    Fail("Cannot save the report in the home folder", home, error);
  }
  return home;
}

// As the XDG base directories have it: a relative XDG_CACHE_HOME is to be ignored.
QString CacheFolder() {
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (!QDir::isAbsolutePath(cache)) cache = QDir(UsersHome()).filePath(QStringLiteral(".cache"));
  return QDir(cache).filePath(QString::fromLatin1(kCacheFolderName));
}

}  // namespace

QString UsersDocumentsFolder() {
  const QString home = UsersHome();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? home : documents;
}

void MakeFolder(const QString& folder) {
  const std::string path = folder.toStdString();
  const int error = FolderError(path);
  if (error == 0) return;
  const std::string what = CannotCreateFolder(path);
  if (error != ENOENT) throw ReportError(what + saving::SystemReason(error));
  if (::mkdir(path.c_str(), 0777) == 0) return;
  if (errno == ENOENT) {
    throw ReportError(what + "the folder " + QFileInfo(folder).path().toStdString() +
                      " that would hold it does not exist");
  }
  throw ReportError(what + saving::SystemReason(errno));
}

QString RefusedSheetsFolder() {
  const QString folder = CacheFolder();
  std::error_code error;
  std::filesystem::create_directories(folder.toStdString(), error);
  if (error) {
    throw ReportError(CannotCreateFolder(folder.toStdString()) +
                      saving::SystemReason(error.value()));
  }
  return folder;
}

void RemoveOldRefusedSheets() {
  QDir cache;
  try {
    cache.setPath(CacheFolder());
  } catch (const ReportError&) {
    return;  // no home, so no cache either; Print says so when it is used
  }
  for (const QString& name : cache.entryList({QStringLiteral("*.xlsx")}, QDir::Files)) {
    cache.remove(name);
  }
}

void RemoveStaleSaves() {
  for (const auto& folder : {UsersDocumentsFolder, CacheFolder}) {
    try {
      saving::RemoveStaleSaves(folder().toStdString());
    } catch (const ReportError&) {  // no home: Print says so when it is used
    }
  }
}

}  // namespace report
