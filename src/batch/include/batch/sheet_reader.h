#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_reader.h"

namespace batch {

// Figures in a workbook have no separator of their own; the Russian tables' is the comma.
inline constexpr char32_t kWorkbookDecimal = U',';

// True when the path is a regular file that starts as a zip archive does, as every .xlsx
// workbook does.
bool IsZipFile(const std::string& path);

// Reads the rows of one sheet of an .xlsx workbook as records of texts, streaming the sheet:
// shared and inline strings as they stand; numbers from their decimal text exactly, with
// `decimal` as their separator; dates as ISO dates; formulas by the value last calculated. A cell
// that holds an error or a truth value leaves its row's `badCell` naming it («#ДЕЛ/0! в D7»).
// Rows without any text are skipped; a record's line is the row's number in the sheet.
class SheetReader final : public RecordReader {
 public:
  // The first sheet, or the one named `sheet`. Throws InputError for a file that is no workbook or
  // lacks the sheet.
  SheetReader(const std::string& path, std::optional<std::string> sheet, char32_t decimal);
  ~SheetReader() override;
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;

  const CsvDialect& Dialect() const override { return dialect_; }
  bool Next(Record& record) override;

  // How much of the sheet has been read, from 0 to 1, for a progress display.
  double ShareRead() const;

  // What the sheet parser keeps between its calls.
  struct State;

 private:
  bool Feed();

  CsvDialect dialect_;
  std::unique_ptr<State> state_;
};

}  // namespace batch
