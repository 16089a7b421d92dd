#pragma once

#include <xlsxwriter.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/row_writer.h"
#include "saving/workbook_file.h"
#include "sizing/number.h"

namespace batch {

// The sheets' names: the first, then the first with " (2)", " (3)", ... for the sheets that carry
// on past the format's row limit.
inline constexpr std::string_view kSheetName = "Подстанции";

// Writes the rows into an .xlsx workbook in libxlsxwriter's constant-memory mode, which writes
// each row out as soon as the next one starts: one sheet of a bold, frozen header row with an
// autofilter, the input's fields as text, figures as numbers shown with two decimals. A sheet
// holds `rowsPerSheet` rows under its header (by default as many as the format allows); the rows
// after them go on further sheets, each with its own header.
class WorkbookWriter final : public RowWriter {
 public:
  static constexpr lxw_row_t kMostRowsPerSheet = LXW_ROW_MAX - 1;

  // Throws saving::SaveError when the workbook cannot be started, and so do Write() and Finish():
  // Finish() writes the file and reads it back, and fails when it did not come out whole.
  WorkbookWriter(const std::string& path, const std::vector<std::string>& header, char32_t decimal,
                 lxw_row_t rowsPerSheet = kMostRowsPerSheet,
                 std::span<const ResultColumnFormat> results = kResultColumns);
  ~WorkbookWriter() override;

  void Write(const Record& input, const SizedRow& result) override;
  void Finish() override;

 private:
  void StartSheet();
  void EndSheet();
  void Text(lxw_col_t column, const std::string& text, lxw_format* format = nullptr);
  void Figure(lxw_col_t column, sizing::Number figure);
  void Check(lxw_error error) const;

  saving::WorkbookFile file_;
  std::vector<std::string> header_;
  std::span<const ResultColumnFormat> results_;
  sizing::Separators separators_;
  lxw_row_t rowsPerSheet_;
  lxw_format* bold_ = nullptr;
  lxw_format* twoDecimals_ = nullptr;

  // The sheet being written.
  int sheetNumber_ = 0;
  lxw_worksheet* sheet_ = nullptr;
  lxw_row_t row_ = 0;                // the row being written, 0 for the header
  std::uint64_t inputLine_ = 0;      // the line of the input row being written, for messages
  std::vector<std::size_t> widths_;  // the widest cell of each column so far, in characters
};

}  // namespace batch
