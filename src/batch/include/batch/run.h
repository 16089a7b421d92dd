#pragma once

#include <string>

#include "batch/options.h"

namespace batch {

// The exit statuses, as grep and diff use theirs.
enum ExitStatus : int {
  kAllSized = 0,
  kInputOrOutputError = 1,
  kUsageError = 2,
  kSomeRefused = 3,  // the output is complete, but not every row reached its verdict
};

// Reads, sizes and writes the table the options name. Errors, progress and the summary go to
// standard error. Returns the exit status.
int RunBatch(const Options& options);

// Within a catch: what was thrown, in words ("out of memory").
std::string CurrentFailure();

}  // namespace batch
