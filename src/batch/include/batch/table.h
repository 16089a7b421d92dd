#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "batch/byte_source.h"
#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/encoding.h"
#include "batch/result_columns.h"
#include "batch/row_inputs.h"
#include "batch/row_writer.h"

namespace batch {

// The refusal of an input without a header line.
inline constexpr std::string_view kNoHeaderReason = "no header line: the table is empty";

// What each row is given to: the sizing, or the check of an installed elevator.
enum class Calculation { Sizing, Check };

// Rows with text above the header, which are read as no rows: lines `first` to `last`.
struct SkippedLines {
  std::uint64_t first;
  std::uint64_t last;
};

// A table of substations read and sized one row at a time, in constant memory: everything of a
// batch run but its output.
class Table {
 public:
  // Reads the header: the row at line `headerRow` when given, else the first of the first
  // kHeaderSearchRows rows that names every column the calculation needs. `decimal` is the
  // numbers' decimal separator, by default ',' for a table separated by ';' and '.' for one
  // separated by ','; `delimiter` the fields', by default as the header shows it; `encoding` the
  // one the source was decoded from. Throws InputError when the input has no header or the header
  // lacks a column: when no row names them all, the error of the first row that names some as a
  // header does but with a fault (a column named twice, a unit out of place), else the first
  // row's.
  Table(ByteSource& source, std::optional<char32_t> decimal,
        std::optional<char> delimiter = std::nullopt, Calculation calculation = Calculation::Sizing,
        Encoding encoding = Encoding::Utf8, std::optional<std::uint64_t> headerRow = std::nullopt);
  // The same for records from any reader, a workbook's sheet among them.
  Table(std::unique_ptr<RecordReader> reader, std::optional<char32_t> decimal,
        Calculation calculation = Calculation::Sizing, Encoding encoding = Encoding::Utf8,
        std::optional<std::uint64_t> headerRow = std::nullopt);

  const CsvDialect& Dialect() const { return reader_->Dialect(); }
  char32_t Decimal() const { return decimal_; }
  // The header's columns up to its last named one.
  const std::vector<std::string>& Header() const {
    return std::visit(
        [](const auto& columns) -> const auto& { return columns.names; }, columns_);
  }
  // Calls `visitor` with the calculation's columns, InputColumns or CheckColumns.
  template <typename Visitor>
  decltype(auto) VisitColumns(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), columns_);
  }
  // A sizing's columns; none for a check's, which has no elevator to install and no sheets.
  const InputColumns* SizingColumns() const { return std::get_if<InputColumns>(&columns_); }
  // The header names its columns in Russian, so the result columns get Russian titles.
  bool Russian() const {
    return std::visit([](const auto& columns) { return columns.russian; }, columns_);
  }
  // The header's columns that no rule places, copied through as they are: a unit column that
  // goes with one of them named with it, in Russian or English («Qгвс (единица в Ед.)»).
  std::vector<std::string> CopiedColumnNames(bool russian) const;
  // The rows with text above the header, if any.
  std::optional<SkippedLines> Skipped() const { return skipped_; }
  // The columns each row's result fills, after the input's own.
  std::span<const ResultColumnFormat> ResultColumns() const;

  // Reads and sizes the next row into `row`; false at the end of the input. Throws InputError for
  // malformed CSV. The input's fields are then cut or padded to the header's count, so that every
  // column has a cell; a row that had another count is refused, and its status says so. Filling
  // the same record again reuses its memory.
  bool Next(TableRow& row);

  // The two halves of Next: reading, which only one thread may do, and the calculation (sizing or
  // check), which any number of threads may do at once, each on a row of its own.
  bool Read(TableRow& row);
  void Calculate(TableRow& row) const;

 private:
  std::unique_ptr<RecordReader> reader_;
  Record header_;
  std::variant<InputColumns, CheckColumns> columns_;
  std::optional<SkippedLines> skipped_;
  char32_t decimal_;
};

// The note of the rows above the header, in the header's language: «строки 1–2 над заголовком
// пропущены».
std::string SkippedLinesNote(const SkippedLines& skipped, bool russian);

}  // namespace batch
