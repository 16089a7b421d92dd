#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace batch {

// The input cannot be read as a table of substations: the run stops and writes nothing. The text
// is English and names the reason; the line, when there is one, is the physical line of the file
// where the offending record starts. The caller adds the file's name.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& reason, std::optional<std::uint64_t> line = std::nullopt)
      : std::runtime_error(reason), line_(line) {}

  std::optional<std::uint64_t> Line() const { return line_; }

 private:
  std::optional<std::uint64_t> line_;
};

// The output cannot be written. English; the caller adds the file's name.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The output error for the last write of the C library that failed, with the system's reason.
OutputError WriteFailure();

}  // namespace batch
