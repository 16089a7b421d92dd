#pragma once

#include <string>

namespace saving {

// A name that a process ended by a signal must not leave behind: a save's hidden file or folder,
// or the final name while a copy is filling it. It is listed while this object lives; a signal
// handler removes every name listed with RemoveUnfinishedNames().
class UnfinishedName {
 public:
  enum class Kind { File, Folder };
  // A path too long for the list, or a list already full, goes unlisted: the save itself is not
  // refused for what only an interruption would leave.
  UnfinishedName(const std::string& path, Kind kind);
  ~UnfinishedName();
  UnfinishedName(const UnfinishedName&) = delete;
  UnfinishedName& operator=(const UnfinishedName&) = delete;

 private:
  int slot_ = -1;
};

// Removes the files listed, then the folders. Safe in a signal handler: it only reads what was
// in place before the signal and calls only unlink(2) and rmdir(2).
void RemoveUnfinishedNames();

}  // namespace saving
