#include "batch/workbook_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "batch/row_inputs.h"
#include "batch/sheet_cells.h"
#include "batch/text.h"
#include "sizing/ascii.h"

namespace batch {
namespace {

constexpr char kTwoDecimals[] = "0.00";
constexpr char kTenths[] = "0.0";
constexpr char kWhole[] = "0";

lxw_workbook_options ConstantMemory() {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  return options;
}

}  // namespace

std::string NumberedSheetName(std::string_view first, int number) {
  std::string name(first);
  if (number > 1) name += " (" + std::to_string(number) + ")";
  return name;
}

WorkbookWriter::WorkbookWriter(const std::string& path, const std::vector<std::string>& header,
                               bool russian, std::vector<std::optional<std::size_t>> figureColumns,
                               char32_t decimal, lxw_row_t rowsPerSheet,
                               std::span<const ResultColumnFormat> results,
                               std::optional<std::size_t> nameColumn,
                               std::optional<std::vector<std::size_t>> listColumns)
    // The library prints the widths and numbers of the sheet with the C library's printf; this
    // program never sets a locale, so they are written with a point whatever the user's settings.
    : file_(saving::LinkedXlsxCalls(), path, path, ConstantMemory()),
      header_(header),
      russian_(russian),
      results_(results),
      figureColumns_(std::move(figureColumns)),
      separators_{decimal, U' '},
      rowsPerSheet_(rowsPerSheet),
      nameColumn_(nameColumn),
      listColumns_(std::move(listColumns)) {
  bold_ = TitleFormat(file_);
  twoDecimals_ = file_.Added(workbook_add_format(file_.Book()));
  tenths_ = file_.Added(workbook_add_format(file_.Book()));
  whole_ = file_.Added(workbook_add_format(file_.Book()));
  wrapped_ = WrappedFormat(file_);
  format_set_num_format(twoDecimals_, kTwoDecimals);
  format_set_num_format(tenths_, kTenths);
  format_set_num_format(whole_, kWhole);
  StartSheet();
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::Write(const TableRow& row) {
  const Record& input = row.input;
  const RowResult& result = row.result;
  if (cells_->Row() == rowsPerSheet_) {
    EndSheet();
    StartSheet();
  }
  cells_->NextRow();
  inputLine_ = input.line;
  lxw_col_t column = 0;
  for (const std::string& field : input.fields) InputField(column++, field, input, result);
  for (std::size_t at = 0; at < results_.size(); ++at, ++column) {
    const ResultCell& cell = result.cells[at];
    if (const auto* text = std::get_if<std::string>(&cell)) {
      cells_->Text(column, *text);
    } else if (const auto& figure = std::get<std::optional<sizing::Number>>(cell)) {
      Figure(column, *figure, results_[at].kind);
    }
  }
  if (list_) list_->Write(input, result);
}

void WorkbookWriter::Finish() {
  EndSheet();
  file_.Close();
}

void WorkbookWriter::StartSheet() {
  ++sheetNumber_;
  const std::string name = NumberedSheetName(kSheetName, sheetNumber_);
  lxw_worksheet* sheet = file_.Added(workbook_add_worksheet(file_.Book(), name.c_str()));
  inputLine_ = 0;
  cells_.emplace(file_, sheet, header_.size() + results_.size(), inputLine_, wrapped_);
  lxw_col_t column = 0;
  for (const std::string& name : header_) cells_->Title(column++, name, bold_);
  for (const ResultColumnFormat& result : results_) {
    cells_->Title(column++, std::string(result.Title(russian_)), bold_);
  }
  cells_->WidenForFilterButtons();
  cells_->EndTitles();
  worksheet_freeze_panes(sheet, 1, 0);
  if (listColumns_) {
    list_.emplace(file_, NumberedSheetName(kFittersListName, sheetNumber_), header_, *listColumns_,
                  russian_, separators_, inputLine_);
  }
}

void WorkbookWriter::EndSheet() {
  const auto lastColumn = static_cast<lxw_col_t>(header_.size() + results_.size() - 1);
  cells_->SetWidths();
  cells_->Check(worksheet_autofilter(cells_->Sheet(), 0, 0, cells_->Row(), lastColumn));
  PrintAsList(*cells_, nameColumn_);
  if (list_) list_->End();
}

// A figure too large for the spreadsheet's numbers, which are doubles, stays readable as text.
void WorkbookWriter::Figure(lxw_col_t column, sizing::Number figure, CellKind kind) {
  if (!FitsADouble(figure)) {
    return cells_->Text(column, sizing::FormatFixed2(figure, separators_));
  }
  const auto number = static_cast<double>(figure);
  cells_->Number(column, number, FormatOf(kind), ShownLength(number));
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
    cells_->Number(column, static_cast<double>(*figure), nullptr, ShownLength(field));
    return;
  }
  cells_->Text(column, field);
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

}  // namespace batch
