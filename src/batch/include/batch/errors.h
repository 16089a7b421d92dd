#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace batch {

// How a message about a column of the table begins: «столбец 2: », counted from 1.
std::string ColumnPrefix(std::size_t column);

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

// A header that lacks columns the calculation reads. Besides the program's message, the missing
// columns by their Russian names, the Russian name of the one column that may stand for both
// pressure units when it may, and the header's cells: a front end without the program's
// translations words its own message from them.
class MissingColumnsError : public InputError {
 public:
  struct Missing {
    std::vector<std::string> russianNames;
    std::optional<std::string> sharedPressureUnit;
    std::vector<std::string> header;
  };

  MissingColumnsError(const std::string& reason, std::uint64_t line, Missing missing)
      : InputError(reason, line), missing_(std::move(missing)) {}

  const Missing& What() const { return missing_; }

 private:
  Missing missing_;
};

// A field that is not UTF-8 in a table read as UTF-8. The program's message tells which option
// reads a Windows-1251 table; a front end without options words its own from the column.
class NotUtf8Error : public InputError {
 public:
  NotUtf8Error(std::size_t column, std::uint64_t line);

  std::size_t Column() const { return column_; }

 private:
  std::size_t column_;  // from 1
};

// The output cannot be written. English; the caller adds the file's name.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The output error for the last write of the C library that failed, with the system's reason.
OutputError WriteFailure();

}  // namespace batch
