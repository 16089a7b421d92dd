#pragma once

#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/errors.h"
#include "batch/table.h"

namespace web {

// What the page shows of a batch beside its outputs: a table of the rows, filtered by how each
// ended. A run of any length keeps only the rows such a table can show, the first rows of each
// kind, and counts the others.
class ResultsTable {
 public:
  // How a row ended, as the page's filter tells them apart.
  enum class Kind { Passed, ChecksFailed, Refused };
  static constexpr std::size_t kKindCount = 3;
  // The rows the page shows of each filter (every row, or those of one kind).
  static constexpr std::size_t kMostShown = 1000;

  // `name` is the column of the substations' names and `address` of their addresses, if the
  // table has them; figures are written with `decimal`, as in the outputs.
  ResultsTable(std::optional<std::size_t> name, std::optional<std::size_t> address,
               char32_t decimal);

  // The rows in input order.
  void Add(const batch::TableRow& row);

  // {rows, counts, address}: the rows kept, each {line, name, address, kind, status, size,
  // nozzle, computedNozzle, warnings, first} (`nozzle` the one to bore, `first` when it is among
  // the first of every row); the count of rows of each kind; whether the table gives addresses.
  emscripten::val Shown() const;

 private:
  struct ShownRow {
    std::uint64_t line;
    std::string name;
    std::string address;
    Kind kind;
    std::string status;
    std::string size;
    std::string nozzle;
    std::string computedNozzle;
    std::string warnings;
    bool first;
  };

  std::optional<std::size_t> name_;
  std::optional<std::size_t> address_;
  char32_t decimal_;
  std::vector<ShownRow> rows_;
  std::uint64_t count_ = 0;
  std::array<std::uint64_t, kKindCount> counts_{};
};

// A table that cannot be read, for the page to word: {error, line}, the library's message, and
// for the errors whose message names the program's options the facts the page words its own
// from: a header that lacks columns ({missing, sharedPressureUnit, header}, the missing columns
// by their Russian names) or a field not in UTF-8 ({notUtf8Column}).
emscripten::val InputEnding(const batch::InputError& error);

}  // namespace web
