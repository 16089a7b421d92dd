#include "batch/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "batch/errors.h"

namespace batch {
namespace {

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

PendingFile::PendingFile(std::string path, bool replace, saving::SafeFile::Writer writer) try
    : path_(std::move(path)),
      replace_(replace),
      file_(FolderOf(Writable(path_, replace_)), NameOf(path_), writer) {
} catch (const saving::SaveError& error) {
  throw OutputError("cannot create a file in " + error.File() + ": " + error.Reason());
}

std::string PendingFile::Commit() {
  try {
    if (replace_) {
      file_.CommitReplacing(path_);
    } else if (!file_.CommitIfFree(path_)) {
      throw OutputError("the file appeared while it was written; nothing replaced");
    }
    return file_.Warning().empty() ? std::string() : "saved, but " + file_.Warning();
  } catch (const saving::SaveError& error) {
    throw OutputError("cannot put the file in place: " + error.Reason());
  }
}

std::string PendingFile::Discard() { return file_.Discard(); }

}  // namespace batch
