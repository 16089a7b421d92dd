#pragma once

#include <cstdio>
#include <string>

#include "saving/safe_file.h"

namespace batch {

// An output file that appears under its name only once it is complete: it is written where no
// reader sees it (see saving::SafeFile) and put in place at the end, so no reader ever sees half a
// file and a failed run leaves nothing behind, not even when it is interrupted.
class PendingFile {
 public:
  // Reserves the temporary file for `writer` (see SafeFile). Unless `replace`, an existing file of
  // that name is an error, and is never touched. Throws OutputError.
  PendingFile(std::string path, bool replace, saving::SafeFile::Writer writer);

  // Where the writer writes, as SafeFile gives it.
  std::FILE* Stream() { return file_.Stream(); }
  const std::string& LibraryPath() const { return file_.LibraryPath(); }

  // Gives the complete file its name. Without `replace` a file that appeared under that name in
  // the meantime still wins. Returns "" or a warning of a file saved all the same (see
  // SafeFile::Warning()). Throws OutputError.
  std::string Commit();

  // After a failure: removes the temporary file, and returns "" or what stays (see SafeFile).
  std::string Discard();

 private:
  std::string path_;
  bool replace_;
  saving::SafeFile file_;
};

// A reason of the saving library's with the system's reasons in it in the user's language: the
// library words them in English, as the window's error report is.
std::string SystemReasonsTranslated(std::string reason);

}  // namespace batch
