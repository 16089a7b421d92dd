#pragma once

#include <QString>
#include <array>
#include <functional>
#include <span>
#include <string>

namespace report {

// The documents folder of the user (`xdg-user-dir DOCUMENTS`, or the home folder when it names
// none). Throws ReportError when HOME does not name an existing folder: without a home there is no
// place of the user's to write to, and guessing one (the root folder) would be worse than saying
// so.
QString UsersDocumentsFolder();

// The folder itself, created when it is missing; only the folder itself, never the folders that
// would hold it. Throws ReportError naming it when it cannot be.
void MakeFolder(const QString& folder);

// "<stem>.xlsx", then "<stem> (2).xlsx", "<stem> (3).xlsx", ...: the n-th name tried in a folder.
QString CandidateName(const QString& stem, int attempt);

// The ways a finished file can take its name without replacing another file, best first. A file
// system that lacks one (some FUSE and network mounts have neither of the first two) makes the next
// one be tried; an exclusive create works everywhere.
enum class NameClaim {
  RenameNoReplace,  // atomic, and the temporary file is gone with it
  HardLink,         // atomic; the temporary name is removed afterwards
  ExclusiveCopy,    // the name is created exclusively and the contents copied into it
};
inline constexpr std::array kAllNameClaims{NameClaim::RenameNoReplace, NameClaim::HardLink,
                                           NameClaim::ExclusiveCopy};

// Lets `write` fill a temporary file in `folder` (it gets the path as UTF-8), then gives that file
// the first free candidate name, so no half-written file is ever seen under a report's name and no
// existing file is replaced. The temporary file is removed on any failure, and an error says so
// when even that fails. Errors name the folder or the saved file, never the temporary name.
// Returns the final path. `claims` are the ways tried, in order.
QString SaveUnderFreeName(const QString& folder, const QString& stem,
                          const std::function<void(const std::string& path)>& write,
                          std::span<const NameClaim> claims = kAllNameClaims);

}  // namespace report
