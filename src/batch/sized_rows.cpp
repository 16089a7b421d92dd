#include "batch/sized_rows.h"

#include "batch/errors.h"

namespace batch {
namespace {

Record ReadHeader(CsvReader& reader) {
  Record header;
  if (!reader.Next(header)) throw InputError("no header line: the table is empty");
  return header;
}

char32_t DefaultDecimal(char delimiter) { return delimiter == ';' ? U',' : U'.'; }

}  // namespace

SizedRows::SizedRows(ByteSource& source, std::optional<char32_t> decimal,
                     std::optional<char> delimiter)
    : reader_(source, delimiter),
      header_(ReadHeader(reader_)),
      columns_(FindInputColumns(header_)),
      decimal_(decimal.value_or(DefaultDecimal(reader_.Dialect().delimiter))) {}

bool SizedRows::Next(SizedRecord& row) {
  if (!Read(row)) return false;
  Size(row);
  return true;
}

bool SizedRows::Read(SizedRecord& row) { return reader_.Next(row.input); }

void SizedRows::Size(SizedRecord& row) const {
  row.result = SizeRow(columns_, row.input, decimal_);
  row.input.fields.resize(columns_.count);
}

}  // namespace batch
