#pragma once

namespace report {

// The C library follows the locale that the application takes from the environment. Files must
// not, so the workbook is written in the "C" locale explicitly.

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
