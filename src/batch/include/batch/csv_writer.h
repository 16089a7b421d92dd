#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/encoding.h"
#include "batch/row_writer.h"
#include "sizing/number.h"

namespace batch {

// Writes the rows as CSV in the input's own dialect (delimiter, line end, byte-order mark) and
// encoding, so a spreadsheet reopens it as it saved it, with figures by the core's FormatFixed2
// (a diameter to bore by its FormatTenths) and the input's decimal separator, and result titles in
// the header's language. Fields are quoted per RFC 4180 where they must be, and where blanks at
// their ends would otherwise be trimmed away on reading the file again.
class CsvWriter final : public RowWriter {
 public:
  CsvWriter(std::FILE* out, const CsvDialect& dialect, char32_t decimal,
            const std::vector<std::string>& header, bool russian = false,
            Encoding encoding = Encoding::Utf8,
            std::span<const ResultColumnFormat> results = kResultColumns);

  void Prepare(TableRow& row) const override;
  void Write(const TableRow& row) override;
  void Finish() override;

 private:
  // The line in the output's encoding.
  std::string Encoded(std::string line) const;
  void Flush();

  std::FILE* out_;
  CsvDialect dialect_;
  sizing::Separators separators_;
  std::span<const ResultColumnFormat> results_;
  Encoding encoding_;
  std::string buffer_;
};

}  // namespace batch
