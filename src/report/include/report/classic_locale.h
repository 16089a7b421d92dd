#pragma once

#include <string>

namespace report {

// The C library follows the locale that the application takes from the environment. Files and the
// English error messages must not, so these pieces use the "C" locale explicitly.

// The operating system's reason for an error number, in English whatever the user's language.
std::string EnglishReason(int error);

// While it lives, the C library prints numbers with a decimal point on this thread.
class ClassicNumbersOnThisThread {
 public:
  ClassicNumbersOnThisThread();
  ~ClassicNumbersOnThisThread();
  ClassicNumbersOnThisThread(const ClassicNumbersOnThisThread&) = delete;
  ClassicNumbersOnThisThread& operator=(const ClassicNumbersOnThisThread&) = delete;

 private:
  void* previous_;  // the thread's locale_t, kept opaque so callers need no POSIX headers
};

}  // namespace report
