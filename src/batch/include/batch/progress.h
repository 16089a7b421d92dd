#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace batch {

// The line on a terminal that shows a long run going on: rows done and, for a file, the share of
// it read. Shown once the run has lasted a second, and erased before the summary, any message, and
// the end by a signal. One at a time.
class Progress {
 public:
  // `shown` is false when standard error is no terminal or the user asked for quiet.
  Progress(bool shown, std::optional<std::uint64_t> totalBytes);

  // Cheap enough for every row: it looks at the clock only now and then.
  void Update(std::uint64_t rows, std::uint64_t bytesRead) {
    if (shown_ && ++sinceLastLook_ >= kRowsBetweenLooks) Look(rows, bytesRead);
  }
  void Erase();
  // Erases the line if it is on the screen, as a signal handler may.
  static void EraseInSignalHandler();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRowsBetweenLooks = 1024;

  void Look(std::uint64_t rows, std::uint64_t bytesRead);

  bool shown_;
  std::optional<std::uint64_t> totalBytes_;
  Clock::time_point start_;
  Clock::time_point lastShown_;
  int sinceLastLook_ = 0;
};

}  // namespace batch
