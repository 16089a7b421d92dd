/*
 * Paints a row count over itself on stderr and clears it again. Look repaints at most once per
 * refresh interval, while Erase and EraseInSignalHandler share an atomic flag, so whichever
 * exchanges it first clears the line and the other does nothing.
 */
#include "batch/progress.h"

#include <unistd.h>

#include <atomic>

#include "batch/translation.h"

namespace batch {
namespace {

constexpr std::chrono::seconds kQuietStart{1};
constexpr std::chrono::milliseconds kRefresh{200};
constexpr int kPercent = 100;
constexpr char kErase[] = "\r\033[K";

// Whether the line is on the screen, for a signal handler to see.
std::atomic<bool> onScreen{false};

}  // namespace

Progress::Progress(bool shown, std::optional<std::uint64_t> totalBytes)
    : shown_(shown), totalBytes_(totalBytes), start_(Clock::now()), lastShown_(start_) {}

void Progress::Look(std::uint64_t rows, std::uint64_t bytesRead) {
  sinceLastLook_ = 0;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart || now - lastShown_ < kRefresh) return;
  lastShown_ = now;
  // Set before the first byte goes out, so a signal arriving between the writes below still finds
  // a line to erase.
  onScreen = true;
  std::fputs("\r", stderr);
  if (totalBytes_ && *totalBytes_ > 0) {
    std::fprintf(stderr, _("%llu rows, %llu%%"), static_cast<unsigned long long>(rows),
                 static_cast<unsigned long long>(bytesRead * kPercent / *totalBytes_));
  } else {
    std::fprintf(stderr, _("%llu rows"), static_cast<unsigned long long>(rows));
  }
  std::fflush(stderr);
}

void Progress::Erase() {
  if (!onScreen.exchange(false)) return;
  std::fputs(kErase, stderr);
}

void Progress::EraseInSignalHandler() {
  // stdio is not async-signal-safe, so this calls write() directly; the - 1 leaves out the
  // terminating NUL.
  if (onScreen.exchange(false)) ::write(STDERR_FILENO, kErase, sizeof kErase - 1);
}

}  // namespace batch
