#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/encoding.h"

namespace batch {

inline constexpr char kProgramName[] = "elevator-sizer-batch";

enum class OutputFormat { Csv, Xlsx };

struct Options {
  std::string input;                  // a path, or "-" for standard input
  std::optional<std::string> output;  // none: CSV on standard output
  std::optional<std::string> sheets;  // a workbook of the rows' calculation sheets, beside it
  OutputFormat format = OutputFormat::Csv;
  bool force = false;
  std::optional<char32_t> decimal;   // none: by the input's delimiter
  std::optional<char> delimiter;     // none: as the header line shows it
  std::optional<Encoding> encoding;  // none: judged on the input
  std::optional<std::string> sheet;  // a workbook's sheet to read; none: its first
  // The line (a sheet's row) of the header; none: the first of the first rows that names the
  // columns.
  std::optional<std::uint64_t> headerRow;
  std::optional<unsigned> workers;  // threads that size rows; none: one per core
  bool quiet = false;
  bool check = false;  // check installed elevators instead of sizing
  // UTF-8 CSV starts with one, so that a spreadsheet opened by a double click reads it as UTF-8.
  bool byteOrderMark = true;
};

// What the command line asks for: a run, the help or the version, or nothing it understands.
struct Command {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  Options options;
  std::string error;  // for UsageError
};

Command ParseCommandLine(int argc, char* argv[]);

// The text of --help.
std::string Usage();

}  // namespace batch
