#pragma once

#include <QString>
#include <functional>
#include <string>

namespace report {

// The folder itself, created when it is missing. Throws ReportError naming it when it cannot be.
void MakeFolder(const QString& folder);

// "<stem>.xlsx", then "<stem> (2).xlsx", "<stem> (3).xlsx", ...: the n-th name tried in a folder.
QString CandidateName(const QString& stem, int attempt);

// Lets `write` fill a temporary file in `folder` (it gets the path as UTF-8), then gives that file
// the first free candidate name, so no half-written file is ever seen under a report's name and no
// existing file is replaced. The temporary file is removed on any failure. Returns the final path.
QString SaveUnderFreeName(const QString& folder, const QString& stem,
                          const std::function<void(const std::string& path)>& write);

}  // namespace report
