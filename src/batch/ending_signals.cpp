#include "batch/ending_signals.h"

#include <csignal>

#include "batch/progress.h"
#include "saving/unfinished_name.h"

namespace batch {
namespace {

void CleanUpAndEnd(int signal) {
  Progress::EraseInSignalHandler();
  saving::RemoveUnfinishedNames();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void EndCleanlyOnSignals() {
  for (const int signal : saving::kEndingSignals) {
    struct sigaction present {};
    if (sigaction(signal, nullptr, &present) == 0 && present.sa_handler == SIG_IGN) continue;
    std::signal(signal, CleanUpAndEnd);
  }
  // A write past the file-size limit then fails with EFBIG, which the run reports like a full
  // disk, instead of the signal ending the program with its temporaries in place.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace batch
