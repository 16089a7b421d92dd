#pragma once

#include <xlsxwriter.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "saving/workbook_file.h"
#include "sizing/number.h"

namespace batch {

// A sheet of the batch's workbooks written row after row, as libxlsxwriter's constant-memory mode
// asks, which keeps the widest cell of each column so far for the columns' widths.
class SheetCells {
 public:
  // `inputLine` is the line of the input row being written, 0 for none, which errors name;
  // `wrapped` the format of a text longer than the widest column (WrappedFormat()).
  SheetCells(saving::WorkbookFile& file, lxw_worksheet* sheet, std::size_t columns,
             const std::uint64_t& inputLine, lxw_format* wrapped);

  lxw_worksheet* Sheet() const { return sheet_; }
  lxw_row_t Row() const { return row_; }
  void NextRow() { ++row_; }

  // A title of the header row, `format` wrapping it: its column is made as wide as its longest
  // word, not as the whole title, so that a table of long titles still prints readably one page
  // wide.
  void Title(lxw_col_t column, const std::string& title, lxw_format* format);
  // Once every title is written, before the first row: the header row as high as its most
  // wrapped title at the narrowest its column can be, which the rows' cells can only widen.
  void EndTitles();
  // A text longer than a cell holds is cut to fit; an empty one leaves the cell empty. A text
  // without a format of its own that is longer than the widest column wraps in it, so that it
  // neither runs over the next column nor widens the sheet's print past its last one.
  void Text(lxw_col_t column, const std::string& text, lxw_format* format = nullptr);
  // `shown` is the number as the sheet shows it, for the column's width.
  void Number(lxw_col_t column, double number, lxw_format* format, std::size_t shown);
  // Room for the header's autofilter buttons, before EndTitles().
  void WidenForFilterButtons() { filterButtons_ = true; }
  // Sets every column's width from its widest cell, within bounds that keep others on screen.
  void SetWidths();

  void Check(lxw_error error) const;

 private:
  std::size_t Button() const;
  std::size_t Width(std::size_t column) const;

  saving::WorkbookFile& file_;
  lxw_worksheet* sheet_;
  const std::uint64_t& inputLine_;
  lxw_format* wrapped_;
  lxw_row_t row_ = 0;                // the row being written, 0 for the header
  std::vector<std::size_t> widths_;  // in characters
  std::vector<std::string> titles_;
  bool filterButtons_ = false;
};

// A format for the header's titles: bold, wrapped, at the top of their cells.
lxw_format* TitleFormat(const saving::WorkbookFile& file);
// A format for a long text: wrapped, at the top of its cell.
lxw_format* WrappedFormat(const saving::WorkbookFile& file);

// Characters as a spreadsheet shows them: code points, and the longest line of a text with breaks.
std::size_t ShownLength(std::string_view text);
// A figure shown with two decimals: its integer digits, the point, the decimals and the sign.
std::size_t ShownLength(double figure);

// The spreadsheet's numbers are doubles: a figure beyond their range, or no number at all, is not
// one.
bool FitsADouble(sizing::Number figure);

// The page setup of a list printed on landscape A4: one page wide, as many long as it takes, the
// header row on every page, and the given column, the one that names a row, on every page too.
void PrintAsList(const SheetCells& sheet, std::optional<lxw_col_t> repeatedColumn);

}  // namespace batch
