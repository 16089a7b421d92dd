/*
 * Reads a delimited table and sizes or checks an elevator for each row after the header. The
 * constructor takes the first record as the header and finds the columns from it; the type of
 * columns found then selects both the calculation and the result columns. Next is Read followed by
 * Calculate, and only Read advances the source.
 */
#include "batch/sized_rows.h"

#include "batch/checked_row.h"
#include "batch/errors.h"

namespace batch {
namespace {

Record ReadHeader(CsvReader& reader) {
  Record header;
  if (!reader.Next(header)) throw InputError(std::string(kNoHeaderReason));
  return header;
}

// A table split by semicolons leaves the comma free to be the decimal separator, as in "1,5;2,5";
// with another delimiter the point is assumed.
char32_t DefaultDecimal(char delimiter) { return delimiter == ';' ? U',' : U'.'; }

std::variant<InputColumns, CheckColumns> FindColumns(const Record& header,
                                                     Calculation calculation) {
  if (calculation == Calculation::Check) return FindCheckColumns(header);
  return FindInputColumns(header);
}

SizedRow Calculated(const InputColumns& columns, const Record& row, char32_t decimal) {
  return SizeRow(columns, row, decimal);
}

SizedRow Calculated(const CheckColumns& columns, const Record& row, char32_t decimal) {
  return CheckRow(columns, row, decimal);
}

}  // namespace

SizedRows::SizedRows(ByteSource& source, std::optional<char32_t> decimal,
                     std::optional<char> delimiter, Calculation calculation)
    : reader_(source, delimiter),
      header_(ReadHeader(reader_)),
      columns_(FindColumns(header_, calculation)),
      decimal_(decimal.value_or(DefaultDecimal(reader_.Dialect().delimiter))) {}

std::span<const ResultColumnFormat> SizedRows::ResultColumns() const {
  if (std::holds_alternative<CheckColumns>(columns_)) return kCheckColumns;
  return kResultColumns;
}

bool SizedRows::Next(SizedRecord& row) {
  if (!Read(row)) return false;
  Calculate(row);
  return true;
}

bool SizedRows::Read(SizedRecord& row) { return reader_.Next(row.input); }

void SizedRows::Calculate(SizedRecord& row) const {
  std::visit(
      [&](const auto& columns) {
        // An oversize cell refuses the row before its figures are read.
        if (std::optional<std::string> status = OversizeCell(columns.names, row.input)) {
          row.result = EmptyRow(ResultColumns(), std::move(*status));
        } else {
          row.result = Calculated(columns, row.input, decimal_);
        }
        // Comes after the calculation, which sees the row as read. With a count of 5, a row of 3
        // fields gains 2 empty ones and a row of 7 loses its last 2.
        row.input.fields.resize(columns.count);
      },
      columns_);
}

}  // namespace batch
