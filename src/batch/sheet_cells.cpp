#include "batch/sheet_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "batch/row_calculation.h"
#include "batch/text.h"

namespace batch {
namespace {

// Column widths in the spreadsheet's unit, characters of the default font's widest digit. The
// header gets room for its autofilter button; a column of long texts stops at a width that still
// leaves others on the screen.
constexpr std::size_t kFilterButton = 2;
constexpr std::size_t kNarrowest = 6;
constexpr std::size_t kWidest = 50;

constexpr int kPaperA4 = 9;

}  // namespace

SheetCells::SheetCells(const saving::WorkbookFile& file, lxw_worksheet* sheet, std::size_t columns,
                       const std::uint64_t& inputLine)
    : file_(file), sheet_(sheet), inputLine_(inputLine), widths_(columns, 0) {}

void SheetCells::Text(lxw_col_t column, const std::string& text, lxw_format* format) {
  if (text.empty()) return;
  if (text.size() > kMostCellCharacters) {  // a character takes a byte or more
    const std::string_view fitting = FirstCharacters(text, kMostCellCharacters);
    if (fitting.size() < text.size()) return Text(column, std::string(fitting), format);
  }
  Check(worksheet_write_string(sheet_, row_, column, text.c_str(), format));
  widths_[column] = std::max(widths_[column], ShownLength(text));
}

void SheetCells::Number(lxw_col_t column, double number, lxw_format* format, std::size_t shown) {
  Check(worksheet_write_number(sheet_, row_, column, number, format));
  widths_[column] = std::max(widths_[column], shown);
}

void SheetCells::WidenForFilterButtons() {
  for (std::size_t& width : widths_) width += kFilterButton;
}

void SheetCells::SetWidths() {
  for (lxw_col_t column = 0; column < widths_.size(); ++column) {
    const std::size_t width = std::clamp(widths_[column], kNarrowest, kWidest);
    Check(worksheet_set_column(sheet_, column, column, static_cast<double>(width), nullptr));
  }
}

void SheetCells::Check(lxw_error error) const {
  if (error == LXW_NO_ERROR) return;
  file_.Check(error, inputLine_ != 0 ? "line " + std::to_string(inputLine_) + ": " : "");
}

std::size_t ShownLength(std::string_view text) {
  std::size_t longest = 0;
  std::size_t line = 0;
  for (const char c : text) {
    if (c == '\n') {
      line = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      longest = std::max(longest, ++line);
    }
  }
  return longest;
}

std::size_t ShownLength(double figure) {
  constexpr std::size_t kPointAndDecimals = 3;
  std::size_t digits = 1;
  for (double rest = std::fabs(figure); rest >= 10; rest /= 10) ++digits;
  return digits + kPointAndDecimals + (figure < 0 ? 1 : 0);
}

bool FitsADouble(sizing::Number figure) {
  return Abs(figure) <= sizing::Number::FromDouble(std::numeric_limits<double>::max());
}

void PrintAsList(const SheetCells& sheet, std::optional<lxw_col_t> repeatedColumn) {
  lxw_worksheet* const printed = sheet.Sheet();
  worksheet_set_paper(printed, kPaperA4);
  worksheet_set_landscape(printed);
  worksheet_fit_to_pages(printed, 1, 0);
  sheet.Check(worksheet_repeat_rows(printed, 0, 0));
  if (repeatedColumn) {
    sheet.Check(worksheet_repeat_columns(printed, *repeatedColumn, *repeatedColumn));
  }
}

}  // namespace batch
