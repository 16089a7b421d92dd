#pragma once

#include <signal.h>

#include <array>
#include <string>

namespace saving {

// The signals that end a program whose handler removes what its saves have not finished.
inline constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// A name that a process ended by a signal must not leave behind: a save's hidden file, or its
// private folder with whatever the save and its library put inside. It is listed while this object
// lives; a signal handler removes every name listed with RemoveUnfinishedNames().
class UnfinishedName {
 public:
  enum class Kind { File, Folder };
  // A path too long for the list, or a list already full, goes unlisted: the save itself is not
  // refused for what only an interruption would leave, and the next save in the folder clears it.
  UnfinishedName(const std::string& path, Kind kind);
  ~UnfinishedName();
  UnfinishedName(const UnfinishedName&) = delete;
  UnfinishedName& operator=(const UnfinishedName&) = delete;

 private:
  int slot_ = -1;
};

// Removes the files listed, then the folders with the files in them. Safe in a signal handler: it
// only reads what was in place before the signal and calls only open(2), getdents64(2),
// unlinkat(2), close(2) and rmdir(2).
void RemoveUnfinishedNames();

// The ending signals held back on this thread while it lives, so that a name is created and listed
// in one step as far as a signal handler can tell.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace saving
