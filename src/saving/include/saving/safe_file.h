#pragma once

#include <sys/types.h>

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
// either last, each relative to a folder's descriptor. Tests replace single ones to meet a file
// system that lacks a way, or a call that fails, or to see what was called; the program keeps the
// system's. Each is called again by the caller when a signal interrupts it (EINTR).
struct FileCalls {
  // openat(2) of a file without a name (O_TMPFILE) in the folder.
  std::function<int(int folder, mode_t mode)> openUnnamed;
  // linkat(2): the file open on `file`, which has no name, gets the name `to`.
  std::function<int(int file, int folder, const char* to)> linkUnnamed;
  // renameat2(2) with RENAME_NOREPLACE.
  std::function<int(int fromFolder, const char* from, int toFolder, const char* to)>
      renameNoReplace;
  std::function<int(int fromFolder, const char* from, int toFolder, const char* to)> link;
  std::function<int(int folder, const char* name, int flags)> unlink;
  // fsync(2) of the folder itself, which holds its names.
  std::function<int(int folder)> syncFolder;
  // syncfs(2) of the file system the file open on `file` is on, where its folder cannot be synced.
  std::function<int(int file)> syncFileSystem;

  static FileCalls System();
  static const FileCalls& Instance();
  // Until it is called again; nullptr gives the system's back.
  static void SetInstance(const FileCalls* calls);
};

// A file written where no reader sees it and given its name only once it is complete, so no
// reader ever sees half of it under that name. Whatever fails, nothing stays behind: the
// temporary file goes, and when even that fails the error says so. Each name given or taken away
// is synced to the disk with its folder, so a power cut after a save brings back the saved file,
// not the old one or a hidden one.
//
// Another user who may write the folder could swap a hidden name for a link of his own while the
// file is written. This program's own writes therefore go to a file without a name (O_TMPFILE)
// that only the commit names; where the file system has none, and for a library that opens its
// file by path, into a folder of this program's own (mode 0700). Every step is taken relative to
// the folder's descriptor, opened once, so a folder renamed meanwhile redirects nothing.
//
// What a kill or a power cut may still leave (the private folder, a hidden name on its way to
// replace a file) is named by HiddenName and locked while the save lives; RemoveStaleSaves clears
// it later. The ending signals are held while such a name is created and listed for the handler.
class SafeFile {
 public:
  // Who writes the file: this program, through Stream(), or a library that takes a path and opens
  // the file itself, at LibraryPath().
  enum class Writer { Stream, Library };

  // Opens `folder` and makes the temporary file or private folder there, with the permissions any
  // new file of the user gets. `name` is the file the user asked for. Throws SaveError.
  SafeFile(std::string folder, std::string_view name, Writer writer = Writer::Stream);
  // Removes the temporary file unless it has been committed or discarded.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Writer::Stream: the file, open for writing; writes a signal interrupts are made again. It
  // stays this object's, closed after the commit or discard; a commit flushes it first.
  std::FILE* Stream();
  // Writer::Library: the path to hand the library, a file of the private folder. The library
  // closes what it opened before a commit.
  const std::string& LibraryPath() const { return libraryPath_; }

  // Gives the file the name `path` (in the folder) unless a file has it already: false then, and
  // the file stays temporary, for another name. The name is given in one step that never replaces
  // a file (a link, or a rename without replacing); a file system that has neither refuses the
  // save. The data reach the disk first. Throws SaveError naming `path`.
  bool CommitIfFree(const std::string& path);
  // Gives the file the name `path`, replacing a file of that name in one step; the new file gets
  // the old one's permissions, and its owner and group where this process may give them. Throws
  // SaveError.
  void CommitReplacing(const std::string& path);
  // After a commit: "" or what the user should know of a save that is in place all the same, as a
  // clause to follow "saved, but": its folder could not be synced, or the private folder could
  // not be removed.
  const std::string& Warning() const { return warning_; }

  // Removes the temporary file after a failure: "" when it went, else a clause to add to the
  // failure's message, "; an unfinished hidden file stays in <folder>: <reason>".
  std::string Discard();

 private:
  void OpenFolder();
  bool CreateUnnamedFile();
  void MakePrivateFolder(std::string_view name);
  void CreateFileInPrivateFolder();
  void ReadyToName(const std::string& path);
  void KeepOwnerAndModeOf(const std::string& name, const std::string& path);
  bool Claim(const std::string& name, const std::string& path);
  void LinkHidden(const std::string& path);
  void Named(const std::string& path);
  void SyncFolder(const std::string& path);
  std::string RemovePrivateFolder();
  void CloseFile();
  static ssize_t WriteToDescriptor(void* file, const char* data, std::size_t size);

  std::string folder_;
  int folderFd_ = -1;          // O_PATH: every step is taken relative to it
  std::string name_;           // the file's name in the private folder, while it has one
  std::string privateFolder_;  // its hidden name in `folder_`, until it is removed
  int privateFolderFd_ = -1;   // locked while it lives, so no later save takes it for stale
  std::string hidden_;         // a hidden name of the file in `folder_`, until it is removed
  std::string libraryPath_;
  int fd_ = -1;  // the file: since its creation (Stream), since the commit (Library)
  std::FILE* stream_ = nullptr;
  int writeError_ = 0;    // the stream's first
  bool unnamed_ = false;  // the file has no name until the commit gives it one
  std::optional<UnfinishedName> hiddenListed_;
  std::optional<UnfinishedName> privateFolderListed_;
  std::string warning_;
};

// "<stem><extension>", then "<stem> (2)<extension>", "<stem> (3)<extension>", ...: the n-th name
// tried.
std::string CandidateName(std::string_view stem, std::string_view extension, int attempt);

struct Saved {
  std::string path;
  std::string warning;  // as SafeFile::Warning()
};

// Lets `write`, a library's writer, fill a temporary file for `folder`, then gives it the first
// free candidate name, so no existing file is ever replaced. Returns the final path. Throws
// SaveError (naming `folder` for a failure of `write`), and whatever `write` throws, with nothing
// left behind either way (an error that cannot keep that promise says so).
Saved SaveUnderFreeName(const std::string& folder, std::string_view stem,
                        std::string_view extension,
                        const std::function<void(const std::string& path)>& write);

}  // namespace saving
