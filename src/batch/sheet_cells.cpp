/*
 * Writes titles, texts and numbers to a worksheet through libxlsxwriter and remembers the widest
 * content of each column. SetWidths applies those widths, so it belongs after the last cell.
 * EndTitles can run earlier: widths only grow, so a title never needs more lines later than it was
 * given. Library errors from cell, row and column calls go through Check, which adds the input
 * line.
 */
#include "batch/sheet_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "batch/row_inputs.h"
#include "batch/text.h"
#include "batch/translation.h"

namespace batch {
namespace {

// Column widths in the spreadsheet's unit, characters of the default font's widest digit. The
// header gets room for its autofilter button; a column of long texts stops at a width that still
// leaves others on the screen.
constexpr std::size_t kFilterButton = 2;
constexpr std::size_t kNarrowest = 6;
constexpr std::size_t kWidest = 50;

constexpr int kPaperA4 = 9;
constexpr double kLineHeight = 15;  // points, the default row's

// The words of a title, split at blanks.
std::vector<std::string_view> Words(std::string_view title) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < title.size();) {
    // With no blank left, find gives npos and the minimum ends the word at the title's end.
    // Adjacent blanks produce an empty span, which is skipped.
    const std::size_t end = std::min(title.find(' ', at), title.size());
    if (end > at) words.push_back(title.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// In the width's unit, a digit of the default font: a bold Cyrillic letter is wider, by about a
// sixth in the fonts that stand in for Calibri.
std::size_t LongestWord(std::string_view title) {
  std::size_t longest = 0;
  for (const std::string_view word : Words(title)) longest = std::max(longest, ShownLength(word));
  // The sixth is rounded up: 12 letters give 14, 13 give 16.
  return longest == 0 ? 0 : longest + (longest + 5) / 6;
}

// The lines a title takes wrapped at its words into `width` characters.
std::size_t WrappedLines(std::string_view title, std::size_t width) {
  std::size_t lines = 1;
  std::size_t line = 0;
  for (const std::string_view word : Words(title)) {
    const std::size_t length = ShownLength(word);
    // The 1 is the blank between words. At width 10, words of 6, 4 and 3 need two lines: 6 + 1 + 4
    // is too long, but 4 + 1 + 3 fits. The line > 0 test keeps an overlong first word from leaving
    // an empty line above it.
    if (line > 0 && line + 1 + length > width) {
      ++lines;
      line = length;
    } else {
      line += (line > 0 ? 1 : 0) + length;
    }
  }
  return lines;
}

}  // namespace

// The workbook owns the format and frees it on closing, so callers must not keep it longer.
lxw_format* WrappedFormat(const saving::WorkbookFile& file) {
  lxw_format* format = file.Added(workbook_add_format(file.Book()));
  format_set_text_wrap(format);
  format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
  return format;
}

lxw_format* TitleFormat(const saving::WorkbookFile& file) {
  lxw_format* format = WrappedFormat(file);
  format_set_bold(format);
  return format;
}

SheetCells::SheetCells(saving::WorkbookFile& file, lxw_worksheet* sheet, std::size_t columns,
                       const std::uint64_t& inputLine, lxw_format* wrapped)
    : file_(file),
      sheet_(sheet),
      inputLine_(inputLine),
      wrapped_(wrapped),
      widths_(columns, 0),
      titles_(columns) {}

void SheetCells::Title(lxw_col_t column, const std::string& title, lxw_format* format) {
  Check(worksheet_write_string(sheet_, row_, column, title.c_str(), format));
  file_.RowWritten(sheet_, row_);
  titles_[column] = title;
  // Titles wrap, so the longest word sets the width here, not the whole title.
  widths_[column] = std::max(widths_[column], LongestWord(title));
}

void SheetCells::Text(lxw_col_t column, const std::string& text, lxw_format* format) {
  if (text.empty()) return;
  if (text.size() > kMostCellCharacters) {  // a character takes a byte or more
    const std::string_view fitting = FirstCharacters(text, kMostCellCharacters);
    // The cut text has nothing more to lose, so this calls itself once at most.
    if (fitting.size() < text.size()) return Text(column, std::string(fitting), format);
  }
  const std::size_t shown = ShownLength(text);
  // Width stops at kWidest, so a longer text wraps unless the caller chose a format.
  if (format == nullptr && shown > kWidest) format = wrapped_;
  Check(worksheet_write_string(sheet_, row_, column, text.c_str(), format));
  file_.RowWritten(sheet_, row_);
  widths_[column] = std::max(widths_[column], shown);
}

// The caller passes the displayed length, since it depends on the number format;
// ShownLength(double) computes it for two decimals.
void SheetCells::Number(lxw_col_t column, double number, lxw_format* format, std::size_t shown) {
  Check(worksheet_write_number(sheet_, row_, column, number, format));
  file_.RowWritten(sheet_, row_);
  widths_[column] = std::max(widths_[column], shown);
}

void SheetCells::EndTitles() {
  std::size_t lines = 1;
  for (std::size_t column = 0; column < titles_.size(); ++column) {
    // Width is at least 6 and the button at most 2, so this unsigned subtraction cannot wrap
    // around.
    lines = std::max(lines, WrappedLines(titles_[column], Width(column) - Button()));
  }
  Check(worksheet_set_row(sheet_, 0, kLineHeight * static_cast<double>(lines), nullptr));
}

void SheetCells::SetWidths() {
  for (lxw_col_t column = 0; column < widths_.size(); ++column) {
    Check(
        worksheet_set_column(sheet_, column, column, static_cast<double>(Width(column)), nullptr));
  }
}

std::size_t SheetCells::Button() const { return filterButtons_ ? kFilterButton : 0; }

std::size_t SheetCells::Width(std::size_t column) const {
  // The button's room is added to the title only. A longest title word of 10 letters counts as 12,
  // or 14 with the button, so contents of 8 give 14 and contents of 80 stop at 50.
  return std::clamp(std::max(widths_[column], LongestWord(titles_[column]) + Button()), kNarrowest,
                    kWidest);
}

void SheetCells::Check(lxw_error error) const {
  if (error == LXW_NO_ERROR) return;
  file_.Check(error, inputLine_ != 0 ? _("line ") + std::to_string(inputLine_) + ": " : "");
}

// Counts characters of the longest line, not bytes: UTF-8 continuation bytes are skipped, so
// "ab\nабв" gives 3.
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

// The length with a point and two decimals: 1234.5 has four digits and gives 7, -1234.5 gives 8, 0
// gives 4. The figure must be finite, as the loop divides until it drops below 10.
std::size_t ShownLength(double figure) {
  constexpr std::size_t kPointAndDecimals = 3;
  std::size_t digits = 1;
  for (double rest = std::fabs(figure); rest >= 10; rest /= 10) ++digits;
  return digits + kPointAndDecimals + (figure < 0 ? 1 : 0);
}

bool FitsADouble(sizing::Number figure) {
  // Comparing as Number catches an oversized figure before it is converted to double.
  return Abs(figure) <= sizing::Number::FromDouble(std::numeric_limits<double>::max());
}

void PrintAsList(const SheetCells& sheet, std::optional<lxw_col_t> repeatedColumn) {
  lxw_worksheet* const printed = sheet.Sheet();
  worksheet_set_paper(printed, kPaperA4);
  worksheet_set_landscape(printed);
  // One page wide and, by the 0, as many pages tall as the rows need.
  worksheet_fit_to_pages(printed, 1, 0);
  sheet.Check(worksheet_repeat_rows(printed, 0, 0));
  if (repeatedColumn) {
    sheet.Check(worksheet_repeat_columns(printed, *repeatedColumn, *repeatedColumn));
  }
}

}  // namespace batch
