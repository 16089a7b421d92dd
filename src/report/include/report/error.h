#pragma once

#include <stdexcept>
#include <string_view>

namespace report {

// A report that could not be written or shown. The message is English, names the file or folder and
// the reason, and reaches the user through the application's general error report.
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the message of a report that could not be saved begins; the reason follows.
inline constexpr std::string_view kCannotSave = "Cannot save the report: ";

}  // namespace report
