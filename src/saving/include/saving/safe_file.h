#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "saving/unfinished_name.h"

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

// The system calls that give a file a name or take one away, and the folder's sync that makes
// either last. Tests replace single ones to meet a file system that lacks a way, or a removal or
// sync that fails, or to see what was called; the program keeps the system's.
struct FileCalls {
  // renameat2(2) with RENAME_NOREPLACE.
  std::function<int(const char* from, const char* to)> renameNoReplace;
  std::function<int(const char* from, const char* to)> link;
  std::function<int(const char* path)> unlink;
  // fsync(2) of the folder itself, which holds its names.
  std::function<int(const char* folder)> syncFolder;

  static FileCalls System();
  static const FileCalls& Instance();
  // Until it is called again; nullptr gives the system's back.
  static void SetInstance(const FileCalls* calls);
};

// A file written under a hidden temporary name in its destination folder and given its name only
// once it is complete, so no reader ever sees half of it under that name. Whatever fails, nothing
// stays behind: the temporary file is removed, and when even that fails the error says so. Each
// name given or taken away is synced to the disk with its folder, so a power cut after a save
// brings back the saved file, not the old one or the hidden one.
//
// Another user who may write the folder can swap the hidden name for a link of his own while the
// file is written. Nothing is therefore ever opened by that name: this program writes through the
// descriptor that created the file, a library that opens its file by path writes inside a folder
// of this program's own, and a temporary name that no longer leads to the file written fails the
// save instead of being given the final name.
class SafeFile {
 public:
  // Who writes the file: this program, through Stream(), or a library that takes a path and opens
  // the file itself, at LibraryPath().
  enum class Writer { Stream, Library };

  // Creates the temporary file in `folder` (for a library, the folder it writes in, mode 0700),
  // exclusively and with the permissions any new file of the user gets, named after `name` so a
  // user who meets one knows what it was. Throws SaveError.
  SafeFile(std::string folder, std::string_view name, Writer writer = Writer::Stream);
  // Removes the temporary file unless it has been committed or discarded.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Writer::Stream: the file, open for writing on the descriptor that created it. It stays this
  // object's, closed after the commit or discard; a commit flushes it first.
  std::FILE* Stream();
  // Writer::Library: the path to hand the library, a file of the private folder. The library
  // closes what it opened before a commit.
  const std::string& LibraryPath() const { return temporary_; }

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
  // The ways a name is given without replacing another file, best first.
  enum class Way { RenameNoReplace, HardLink, ExclusiveCopy };
  enum class Claimed { Done, NameTaken, NotSupported };
  void MakePrivateFolder(std::string_view name);
  void CreateTemporaryFile(std::string_view name);
  void ReadyToName(const std::string& path);
  Claimed Claim(const std::string& path);
  Claimed CopyTo(const std::string& path);
  void RemoveLeftovers(const std::string& path);
  void SyncFolder(const std::string& path) const;
  void CloseFile();

  std::string folder_;
  std::string privateFolder_;  // Writer::Library: its name in `folder_`, until it is removed
  int privateFolderFd_ = -1;
  std::string temporary_;  // the temporary file's name
  int fd_ = -1;            // the file: since its creation (Stream), since the commit (Library)
  std::FILE* stream_ = nullptr;
  bool pending_ = true;  // the temporary name is still the file's, for this object to remove
  std::optional<UnfinishedName> temporaryListed_;
  std::optional<UnfinishedName> privateFolderListed_;
  Way way_ = Way::RenameNoReplace;  // the best one this file system has not refused
};

// "<stem><extension>", then "<stem> (2)<extension>", "<stem> (3)<extension>", ...: the n-th name
// tried.
std::string CandidateName(std::string_view stem, std::string_view extension, int attempt);

// Lets `write`, a library's writer, fill a temporary file for `folder`, then gives it the first
// free candidate name, so no existing file is ever replaced. Returns the final path. Throws
// SaveError (naming `folder` for a failure of `write`), and whatever `write` throws, with nothing
// left behind either way (an error that cannot keep that promise says so).
std::string SaveUnderFreeName(const std::string& folder, std::string_view stem,
                              std::string_view extension,
                              const std::function<void(const std::string& path)>& write);

}  // namespace saving
