/*
 * Erases the progress display and removes unfinished names when an ending signal arrives, then
 * lets the signal end the process.
 */
#include "batch/ending_signals.h"

#include <array>
#include <csignal>

#include "batch/progress.h"
#include "saving/unfinished_name.h"

namespace batch {
namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

void CleanUpAndEnd(int signal) {
  Progress::EraseInSignalHandler();
  saving::RemoveUnfinishedNames();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void EndCleanlyOnSignals() {
  for (const int signal : kEndingSignals) {
    struct sigaction present {};
    // A signal ignored at start, as SIGHUP is under nohup, stays ignored.
    if (sigaction(signal, nullptr, &present) == 0 && present.sa_handler == SIG_IGN) continue;
    std::signal(signal, CleanUpAndEnd);
  }
}

}  // namespace batch
