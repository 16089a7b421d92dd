#include "batch/output_file.h"

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "batch/errors.h"
#include "batch/translation.h"

namespace batch {
namespace {

// The path itself, once it is known that it may be written: unless `replace`, an existing file is
// an error before anything is written.
const std::string& Writable(const std::string& path, bool replace) {
  struct stat status {};
  if (!replace && lstat(path.c_str(), &status) == 0) {
    throw OutputError(_("the file exists (--force replaces it)"));
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path target(path);
  // "table.csv" has no parent path and gives ".", the current folder.
  return target.has_parent_path() ? target.parent_path().string() : ".";
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The error numbers Linux has.
constexpr int kLastError = 133;

// Each error's English wording, the longest first, so that none is taken for a part of another
// («I/O error» of «Remote I/O error»).
std::vector<std::pair<std::string, int>> EnglishReasons() {
  const locale_t english = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::vector<std::pair<std::string, int>> reasons;
  for (int error = 1; error <= kLastError; ++error) {
    reasons.emplace_back(strerror_l(error, english), error);
  }
  freelocale(english);
  std::stable_sort(reasons.begin(), reasons.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  return reasons;
}

}  // namespace

std::string SystemReasonsTranslated(std::string reason) {
  static const std::vector<std::pair<std::string, int>> kReasons = EnglishReasons();
  for (const auto& [worded, error] : kReasons) {
    const std::string translated = std::strerror(error);
    for (std::size_t at = reason.find(worded); at != std::string::npos;
         at = reason.find(worded, at + translated.size())) {
      reason.replace(at, worded.size(), translated);
    }
  }
  return reason;
}

PendingFile::PendingFile(std::string path, bool replace, saving::SafeFile::Writer writer) try
    : path_(std::move(path)),
      replace_(replace),
      file_(FolderOf(Writable(path_, replace_)), NameOf(path_), writer) {
} catch (const saving::SaveError& error) {
  throw OutputError(_("cannot create a file in ") + error.File() + ": " +
                    SystemReasonsTranslated(error.Reason()));
}

std::string PendingFile::Commit() {
  try {
    if (replace_) {
      file_.CommitReplacing(path_);
    } else if (!file_.CommitIfFree(path_)) {
      throw OutputError(_("the file appeared while it was written; nothing replaced"));
    }
    return file_.Warning().empty() ? std::string() : _("saved, but ") + file_.Warning();
  } catch (const saving::SaveError& error) {
    throw OutputError(_("cannot put the file in place: ") +
                      SystemReasonsTranslated(error.Reason()));
  }
}

std::string PendingFile::Discard() { return file_.Discard(); }

}  // namespace batch
