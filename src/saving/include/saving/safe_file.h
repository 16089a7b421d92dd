#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace saving {

// A file that could not be saved. `File()` is the file the user asked for, or the folder while no
// name is settled; never the hidden temporary name, which means nothing to the user. The reason is
// English and in words ("No space left on device").
class SaveError : public std::runtime_error {
 public:
  SaveError(std::string file, std::string reason);
  const std::string& File() const { return file_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

// The system calls that give a file a name or take one away. Tests replace single ones to meet a
// file system that lacks a way, or a removal that fails; the program keeps the system's.
struct FileCalls {
  // renameat2(2) with RENAME_NOREPLACE.
  std::function<int(const char* from, const char* to)> renameNoReplace;
  std::function<int(const char* from, const char* to)> link;
  std::function<int(const char* path)> unlink;

  static FileCalls System();
  static const FileCalls& Instance();
  // Until it is called again; nullptr gives the system's back.
  static void SetInstance(const FileCalls* calls);
};

// A file written under a hidden temporary name in its destination folder and given its name only
// once it is complete, so no reader ever sees half of it under that name. Whatever fails, nothing
// stays behind: the temporary file is removed, and when even that fails the error says so.
class SafeFile {
 public:
  // Creates the temporary file in `folder`, exclusively and with the permissions any new file of
  // the user gets, named after `name` so a user who meets one knows what it was. Throws SaveError.
  SafeFile(std::string folder, std::string_view name);
  // Removes the temporary file unless it has been committed or discarded.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Where the writer writes. The writer closes what it opened before a commit.
  const std::string& TemporaryPath() const { return temporary_; }

  // Gives the file the name `path` in the folder unless a file has it already: false then, and the
  // file stays temporary, for another name. Renames without replacing where the file system can,
  // else links a second name, else creates the name exclusively and copies the contents. The data
  // reach the disk first. Throws SaveError naming `path`.
  bool CommitIfFree(const std::string& path);
  // Gives the file the name `path`, replacing a file of that name in one step. Throws SaveError.
  void CommitReplacing(const std::string& path);

  // Removes the temporary file after a failure: "" when it went, else a clause to add to the
  // failure's message, "; an unfinished hidden file stays in <folder>: <reason>".
  std::string Discard();

 private:
  enum class Claimed { Done, NameTaken, NotSupported };
  Claimed Claim(const std::string& path);
  void SyncToDisk(const std::string& path) const;

  std::string folder_;
  std::string temporary_;
  bool pending_ = true;
  int way_ = 0;  // the best way of giving a name that this file system has not refused
};

// "<stem><extension>", then "<stem> (2)<extension>", "<stem> (3)<extension>", ...: the n-th name
// tried.
std::string CandidateName(std::string_view stem, std::string_view extension, int attempt);

// Lets `write` fill a temporary file in `folder`, then gives it the first free candidate name, so
// no existing file is ever replaced. Returns the final path. Throws SaveError, and whatever `write`
// throws, with nothing left behind either way (an error that cannot keep that promise says so).
std::string SaveUnderFreeName(const std::string& folder, std::string_view stem,
                              std::string_view extension,
                              const std::function<void(const std::string& path)>& write);

}  // namespace saving
