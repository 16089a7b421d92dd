#pragma once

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

namespace batch {

// The refusal of an input without a header line.
inline constexpr std::string_view kNoHeaderReason = "no header line: the table is empty";

// What each row is given to: the sizing, or the check of an installed elevator.
enum class Calculation { Sizing, Check };

struct TableRow {
  Record input;
  RowResult result;
};

// A table of substations read and sized one row at a time, in constant memory: everything of a
// batch run but its output.
class Table {
 public:
  // Reads the header. `decimal` is the numbers' decimal separator, by default ',' for a table
  // separated by ';' and '.' for one separated by ','; `delimiter` the fields', by default as the
  // header shows it; `encoding` the one the source was decoded from. Throws InputError when the
  // input has no header or the header lacks a column.
  Table(ByteSource& source, std::optional<char32_t> decimal,
        std::optional<char> delimiter = std::nullopt, Calculation calculation = Calculation::Sizing,
        Encoding encoding = Encoding::Utf8);
  // The same for records from any reader, a workbook's sheet among them.
  Table(std::unique_ptr<RecordReader> reader, std::optional<char32_t> decimal,
        Calculation calculation = Calculation::Sizing, Encoding encoding = Encoding::Utf8);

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
  // The header's columns that no rule places, copied through as they are.
  std::vector<std::string> CopiedColumnNames() const;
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
  char32_t decimal_;
};

}  // namespace batch
