#include "batch/workbook_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "batch/row_inputs.h"
#include "batch/text.h"
#include "batch/translation.h"
#include "sizing/ascii.h"

namespace batch {
namespace {

// Column widths in the spreadsheet's unit, characters of the default font's widest digit. The
// header gets room for its autofilter button; a column of long texts stops at a width that still
// leaves others on the screen.
constexpr std::size_t kFilterButton = 2;
constexpr std::size_t kNarrowest = 6;
constexpr std::size_t kWidest = 50;

constexpr char kTwoDecimals[] = "0.00";
constexpr char kTenths[] = "0.0";
constexpr char kWhole[] = "0";

// Characters as a spreadsheet shows them: code points, and the longest line of a text with breaks.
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

// A figure shown with two decimals: its integer digits, the point, the decimals and the sign.
std::size_t ShownLength(double figure) {
  constexpr std::size_t kPointAndDecimals = 3;
  std::size_t digits = 1;
  for (double rest = std::fabs(figure); rest >= 10; rest /= 10) ++digits;
  return digits + kPointAndDecimals + (figure < 0 ? 1 : 0);
}

lxw_workbook_options ConstantMemory() {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  return options;
}

std::string SheetName(int number) {
  std::string name(kSheetName);
  if (number > 1) name += " (" + std::to_string(number) + ")";
  return name;
}

// The spreadsheet's numbers are doubles: a figure beyond their range, or no number at all, is not
// one.
bool FitsADouble(sizing::Number figure) {
  return Abs(figure) <= sizing::Number::FromDouble(std::numeric_limits<double>::max());
}

}  // namespace

WorkbookWriter::WorkbookWriter(const std::string& path, const std::vector<std::string>& header,
                               bool russian, std::vector<std::optional<std::size_t>> figureColumns,
                               char32_t decimal, lxw_row_t rowsPerSheet,
                               std::span<const ResultColumnFormat> results)
    // The library prints the widths and numbers of the sheet with the C library's printf; this
    // program never sets a locale, so they are written with a point whatever the user's settings.
    : file_(saving::LinkedXlsxCalls(), path, path, ConstantMemory()),
      header_(header),
      russian_(russian),
      results_(results),
      figureColumns_(std::move(figureColumns)),
      separators_{decimal, U' '},
      rowsPerSheet_(rowsPerSheet) {
  bold_ = file_.Added(workbook_add_format(file_.Book()));
  twoDecimals_ = file_.Added(workbook_add_format(file_.Book()));
  tenths_ = file_.Added(workbook_add_format(file_.Book()));
  whole_ = file_.Added(workbook_add_format(file_.Book()));
  format_set_bold(bold_);
  format_set_num_format(twoDecimals_, kTwoDecimals);
  format_set_num_format(tenths_, kTenths);
  format_set_num_format(whole_, kWhole);
  StartSheet();
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::Write(const TableRow& row) {
  const Record& input = row.input;
  const RowResult& result = row.result;
  if (row_ == rowsPerSheet_) {
    EndSheet();
    StartSheet();
  }
  ++row_;
  inputLine_ = input.line;
  lxw_col_t column = 0;
  for (const std::string& field : input.fields) InputField(column++, field, input, result);
  for (std::size_t at = 0; at < results_.size(); ++at, ++column) {
    const ResultCell& cell = result.cells[at];
    if (const auto* text = std::get_if<std::string>(&cell)) {
      Text(column, *text);
    } else if (const auto& figure = std::get<std::optional<sizing::Number>>(cell)) {
      Figure(column, *figure, results_[at].kind);
    }
  }
}

void WorkbookWriter::Finish() {
  EndSheet();
  file_.Close();
}

void WorkbookWriter::StartSheet() {
  ++sheetNumber_;
  sheet_ = file_.Added(workbook_add_worksheet(file_.Book(), SheetName(sheetNumber_).c_str()));
  row_ = 0;
  inputLine_ = 0;
  widths_.assign(header_.size() + results_.size(), 0);
  lxw_col_t column = 0;
  for (const std::string& name : header_) Text(column++, name, bold_);
  for (const ResultColumnFormat& result : results_) {
    Text(column++, std::string(result.Title(russian_)), bold_);
  }
  for (std::size_t& width : widths_) width += kFilterButton;
  worksheet_freeze_panes(sheet_, 1, 0);
}

void WorkbookWriter::EndSheet() {
  const auto lastColumn = static_cast<lxw_col_t>(widths_.size() - 1);
  for (lxw_col_t column = 0; column <= lastColumn; ++column) {
    const std::size_t width = std::clamp(widths_[column], kNarrowest, kWidest);
    Check(worksheet_set_column(sheet_, column, column, static_cast<double>(width), nullptr));
  }
  Check(worksheet_autofilter(sheet_, 0, 0, row_, lastColumn));
}

// A text longer than a cell holds is cut to fit, its row refused with a status that says so.
void WorkbookWriter::Text(lxw_col_t column, const std::string& text, lxw_format* format) {
  if (text.empty()) return;
  if (text.size() > kMostCellCharacters) {  // a character takes a byte or more
    const std::string_view fitting = FirstCharacters(text, kMostCellCharacters);
    if (fitting.size() < text.size()) return Text(column, std::string(fitting), format);
  }
  Check(worksheet_write_string(sheet_, row_, column, text.c_str(), format));
  file_.RowWritten(sheet_, row_);
  widths_[column] = std::max(widths_[column], ShownLength(text));
}

// A figure too large for the spreadsheet's numbers, which are doubles, stays readable as text.
void WorkbookWriter::Figure(lxw_col_t column, sizing::Number figure, CellKind kind) {
  if (!FitsADouble(figure)) {
    return Text(column, sizing::FormatFixed2(figure, separators_));
  }
  const auto number = static_cast<double>(figure);
  Check(worksheet_write_number(sheet_, row_, column, number, FormatOf(kind)));
  file_.RowWritten(sheet_, row_);
  widths_[column] = std::max(widths_[column], ShownLength(number));
}

lxw_format* WorkbookWriter::FormatOf(CellKind kind) const {
  switch (kind) {
    case CellKind::Tenths:
      return tenths_;
    case CellKind::Count:
      return whole_;
    case CellKind::Text:
    case CellKind::Figure:
      break;
  }
  return twoDecimals_;
}

// An input figure that reads as a number is a number a spreadsheet can sum and sort, shown as the
// user's settings show numbers; anything else, a refused text among them, stays as written. The
// other cells keep their kind: a workbook's numbers stay numbers and its texts texts, and a CSV
// field that reads as a number is one, as a spreadsheet opening the CSV would take it.
void WorkbookWriter::InputField(lxw_col_t column, const std::string& field, const Record& input,
                                const RowResult& result) {
  std::optional<sizing::Number> figure;
  if (const std::optional<std::size_t> figureAt = figureColumns_[column]) {
    figure = result.inputFigures[*figureAt];
  } else if (IsNumberCell(input, column, field)) {
    figure = CellFigure(field, separators_.decimal);
  }
  if (figure && FitsADouble(*figure)) {
    const auto number = static_cast<double>(*figure);
    Check(worksheet_write_number(sheet_, row_, column, number, nullptr));
    file_.RowWritten(sheet_, row_);
    widths_[column] = std::max(widths_[column], ShownLength(field));
    return;
  }
  Text(column, field);
}

// Whether a cell the calculation does not read is to be read as a number. Of CSV's texts, one that
// starts with neither a digit nor a sign is none, which spares a row's names the reading, and
// neither is one with a leading zero («007»), which a number is not written with: a code.
bool WorkbookWriter::IsNumberCell(const Record& input, lxw_col_t column, std::string_view field) {
  if (!input.numberCells.empty()) {
    return column < input.numberCells.size() && input.numberCells[column];
  }
  const std::string_view digits = field.substr(field.starts_with('-') || field.starts_with('+'));
  using sizing::ascii::IsDigit;
  return !digits.empty() && IsDigit(digits.front()) &&
         !(digits.front() == '0' && digits.size() > 1 && IsDigit(digits[1]));
}

void WorkbookWriter::Check(lxw_error error) const {
  if (error == LXW_NO_ERROR) return;
  file_.Check(error, inputLine_ != 0 ? _("line ") + std::to_string(inputLine_) + ": " : "");
}

}  // namespace batch
