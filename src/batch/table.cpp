#include "batch/table.h"

#include "batch/checked_row.h"
#include "batch/errors.h"
#include "batch/sized_row.h"
#include "batch/translation.h"

namespace batch {
namespace {

Record ReadHeader(RecordReader& reader) {
  Record header;
  if (!reader.Next(header)) throw InputError(_(kNoHeaderReason.data()));
  return header;
}

char32_t DefaultDecimal(char delimiter) { return delimiter == ';' ? U',' : U'.'; }

std::variant<InputColumns, CheckColumns> ColumnsOf(const Record& header, Calculation calculation,
                                                   Encoding encoding) {
  const bool windows1251 = encoding == Encoding::Windows1251;
  if (calculation == Calculation::Check) return FindCheckColumns(header, windows1251);
  return FindInputColumns(header, windows1251);
}

RowResult CalculateRow(const InputColumns& columns, const Record& row, char32_t decimal) {
  return SizeRow(columns, row, decimal);
}

RowResult CalculateRow(const CheckColumns& columns, const Record& row, char32_t decimal) {
  return CheckRow(columns, row, decimal);
}

}  // namespace

Table::Table(ByteSource& source, std::optional<char32_t> decimal, std::optional<char> delimiter,
             Calculation calculation, Encoding encoding)
    : Table(std::make_unique<CsvReader>(source, delimiter), decimal, calculation, encoding) {}

Table::Table(std::unique_ptr<RecordReader> reader, std::optional<char32_t> decimal,
             Calculation calculation, Encoding encoding)
    : reader_(std::move(reader)),
      header_(ReadHeader(*reader_)),
      columns_(ColumnsOf(header_, calculation, encoding)),
      decimal_(decimal.value_or(DefaultDecimal(reader_->Dialect().delimiter))) {}

std::vector<std::string> Table::CopiedColumnNames() const {
  return std::visit(
      [](const auto& columns) {
        std::vector<std::string> names;
        for (const std::size_t column : columns.copied) {
          if (!columns.names[column].empty()) names.push_back(columns.names[column]);
        }
        return names;
      },
      columns_);
}

std::span<const ResultColumnFormat> Table::ResultColumns() const {
  if (std::holds_alternative<CheckColumns>(columns_)) return kCheckResultColumns;
  return kResultColumns;
}

bool Table::Next(TableRow& row) {
  if (!Read(row)) return false;
  Calculate(row);
  return true;
}

bool Table::Read(TableRow& row) { return reader_->Next(row.input); }

void Table::Calculate(TableRow& row) const {
  std::visit(
      [&](const auto& columns) {
        if (std::optional<std::string> status = OversizeCell(columns.names, row.input)) {
          row.result = EmptyRow(ResultColumns(), std::move(*status));
        } else {
          row.result = CalculateRow(columns, row.input, decimal_);
        }
        row.input.fields.resize(columns.count);
      },
      columns_);
}

}  // namespace batch
