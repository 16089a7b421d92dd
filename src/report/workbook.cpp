#include "report/workbook.h"

#include <malloc.h>

#include <filesystem>

#include "report/classic_locale.h"
#include "report/xlsxwriter_library.h"
#include "saving/workbook_file.h"
#include "sizing/calculation.h"
#include "sizing/messages.h"
#include "window_texts.h"

namespace report {
namespace {

constexpr lxw_col_t kColumnA = 0;
constexpr lxw_col_t kColumnB = 1;
constexpr lxw_col_t kColumnC = 2;

// In the spreadsheet's unit: characters of the default font's widest digit.
struct ColumnWidth {
  lxw_col_t column;
  double width;
};
constexpr std::array<ColumnWidth, 3> kColumnWidths{
    {{kColumnA, 31}, {kColumnB, 14}, {kColumnC, 20}}};

// Column A from row 4 down to the results, labelling the inputs beside them; the whole block is
// right-aligned, its empty rows included.
constexpr int kLabelFirstRow = 4;
constexpr std::string_view kInputsHeading = "Исходные параметры:";
constexpr std::string_view kResultsHeading = "Промежуточные расчеты:";

// The inputs from row 6: figure in column B, unit in column C. A blank row and the results'
// heading follow them, then the result lines.
constexpr int kInputFirstRow = 6;
constexpr int ResultFirstRow(int inputCount) { return kInputFirstRow + inputCount + 2; }

// A row below the result lines: a heading in column A, aligned like the block above, then one
// merged row for the required head and one for each failed check, or one saying that none failed.
constexpr std::string_view kDesignCheckHeading = "Проверка работоспособности:";
constexpr std::string_view kRequiredHead = sizing::line::kInstallRequiredHead;
constexpr std::string_view kRequiredHeadUnit = " м";
constexpr std::string_view kNoRemarks = "Замечаний нет";

// The date line's words around the date and the time.
constexpr std::string_view kDateLinePattern = "Дата подбора {} время подбора{}";

// Rows are counted from 1 on the sheet and from 0 by the library.
constexpr lxw_row_t SheetRow(int row) { return static_cast<lxw_row_t>(row - 1); }

// Owns the workbook until Close(), so a failure half-way frees it without writing a file. Errors
// name the folder, not the file: the file is a hidden temporary one until the report is complete.
class Workbook {
 public:
  explicit Workbook(const std::string& path)
      : xlsx_(LoadXlsxWriter()),
        file_(xlsx_.book, path, std::filesystem::path(path).parent_path().string()) {}

  lxw_worksheet* AddSheet(std::string_view name) {
    return file_.Added(xlsx_.workbook_add_worksheet(file_.Book(), std::string(name).c_str()));
  }

  lxw_format* AlignedFormat(lxw_format_alignments alignment) {
    lxw_format* format = file_.Added(xlsx_.workbook_add_format(file_.Book()));
    xlsx_.format_set_align(format, alignment);
    return format;
  }

  void SetCreated(std::time_t created) {
    lxw_doc_properties properties{};
    properties.created = created;
    Check(xlsx_.workbook_set_properties(file_.Book(), &properties));
  }

  void Check(lxw_error error) const { file_.Check(error); }
  void RowWritten(const lxw_worksheet* sheet, lxw_row_t row) { file_.RowWritten(sheet, row); }

  void Close() { file_.Close(); }

 private:
  const XlsxWriter& xlsx_;
  saving::WorkbookFile file_;
};

class SheetWriter {
 public:
  SheetWriter(Workbook& book, lxw_worksheet* sheet)
      : xlsx_(LoadXlsxWriter()),
        book_(book),
        sheet_(sheet),
        centred_(book.AlignedFormat(LXW_ALIGN_CENTER)),
        left_(book.AlignedFormat(LXW_ALIGN_LEFT)),
        right_(book.AlignedFormat(LXW_ALIGN_RIGHT)) {}

  void Write(const SheetContent& content) {
    for (const ColumnWidth& column : kColumnWidths) {
      book_.Check(
          xlsx_.worksheet_set_column(sheet_, column.column, column.column, column.width, nullptr));
    }
    MergedRow(1, content.title.heading, centred_);
    int row = 2;
    if (!content.object.empty())
      MergedRow(row++, std::string(kObjectLabel) + content.object, centred_);
    MergedRow(row, content.dateLine, centred_);
    const int inputCount = static_cast<int>(content.inputs.size());
    std::vector<std::string_view> labels{kInputsHeading, ""};
    for (const SheetInput& input : content.inputs) labels.push_back(input.label);
    labels.insert(labels.end(), {"", kResultsHeading});
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
      Text(kLabelFirstRow + i, kColumnA, labels[i], right_);
    }
    for (int i = 0; i < inputCount; ++i) {
      const SheetInput& input = content.inputs[static_cast<std::size_t>(i)];
      Text(kInputFirstRow + i, kColumnB, input.value, centred_);
      Text(kInputFirstRow + i, kColumnC, input.unit, left_);
    }
    const int resultFirstRow = ResultFirstRow(inputCount);
    const int resultCount = static_cast<int>(content.resultLines.size());
    for (int i = 0; i < resultCount; ++i) {
      MergedRow(resultFirstRow + i, content.resultLines[static_cast<std::size_t>(i)], left_);
    }
    if (!content.designCheck) return;
    const int checkEnd = WriteDesignCheck(*content.designCheck, resultFirstRow + resultCount + 1);
    if (!content.installLines.empty()) WriteInstalled(content.installLines, checkEnd + 2);
  }

 private:
  // Returns the last row written.
  int WriteDesignCheck(const DesignCheck& check, int headingRow) {
    std::vector<std::string> rows{std::string(kRequiredHead) + check.requiredHead +
                                  std::string(kRequiredHeadUnit)};
    if (check.failed.empty()) {
      rows.emplace_back(kNoRemarks);
    } else {
      rows.insert(rows.end(), check.failed.begin(), check.failed.end());
    }
    return Block(headingRow, kDesignCheckHeading, rows);
  }

  void WriteInstalled(const std::vector<std::string>& lines, int headingRow) {
    Block(headingRow, sizing::line::kInstallHeading, lines);
  }

  // A heading in column A, aligned like the labels above, then one merged row per line. Returns
  // the last row written.
  int Block(int headingRow, std::string_view heading, const std::vector<std::string>& lines) {
    Text(headingRow, kColumnA, heading, right_);
    int row = headingRow;
    for (const std::string& text : lines) MergedRow(++row, text, left_);
    return row;
  }

  // Always a string cell, whatever the text looks like: "=1+2" typed by the user stays that text.
  // An empty text leaves a blank cell that still carries the alignment of its range.
  void Text(int row, lxw_col_t column, std::string_view text, lxw_format* format) {
    book_.Check(xlsx_.worksheet_write_string(sheet_, SheetRow(row), column,
                                             std::string(text).c_str(), format));
    book_.RowWritten(sheet_, SheetRow(row));
  }

  // The library writes the text into the first cell of the merged range itself.
  void MergedRow(int row, std::string_view text, lxw_format* format) {
    book_.Check(xlsx_.worksheet_merge_range(sheet_, SheetRow(row), kColumnA, SheetRow(row),
                                            kColumnC, std::string(text).c_str(), format));
    book_.RowWritten(sheet_, SheetRow(row));
  }

  const XlsxWriter& xlsx_;
  Workbook& book_;
  lxw_worksheet* sheet_;
  lxw_format* centred_;
  lxw_format* left_;
  lxw_format* right_;
};

// libxlsxwriter compresses each of the dozen parts of a workbook with a fresh zlib stream of some
// 270 KiB. glibc would hand that memory back to the kernel after every part and fault it in again
// for the next, which took three quarters of the time of a write; keeping a few MiB of freed memory
// in the program avoids it. Set once, at the first workbook.
void KeepFreedMemoryForTheZipStreams() {
  constexpr int kFreedMemoryKept = 4 << 20;
  static const bool kept = mallopt(M_TRIM_THRESHOLD, kFreedMemoryKept) == 1;
  static_cast<void>(kept);
}

// A label of the sheet: the input's name and a colon.
std::string Labelled(const sizing::InputRow& row) { return std::string(LabelOf(row)) + ":"; }

std::string UnitOf(const sizing::InputRow& row, const UnitTexts& units) {
  if (row.unitList) return units[static_cast<std::size_t>(*row.unitList)];
  return std::string(row.fixedUnit);
}

// An optional input has its row when it was given and says more than an empty text would: τ3
// typed as 95 is no input of its own, and the window's sheet keeps the rows the window has.
bool Shown(const sizing::InputRow& row, sizing::Calculated calculation,
           const sizing::CalculationInputs& inputs) {
  const sizing::Reading reading = sizing::ReadingOf(row, calculation);
  if (reading != sizing::Reading::Optional) return reading == sizing::Reading::Required;
  const std::string& text = inputs.Text(row.name);
  return sizing::TextGiven(text) &&
         (!row.emptyFigure || sizing::ReadInput(row, text, inputs.separators) != row.emptyFigure);
}

// The rows of one reading, in the table's order; the schedule's return joins the supply's row as
// "115/70".
void AddRows(sizing::Reading reading, sizing::Calculated calculation,
             const sizing::CalculationInputs& inputs, const UnitTexts& units,
             std::vector<SheetInput>& rows) {
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (sizing::ReadingOf(row, calculation) != reading || !Shown(row, calculation, inputs))
      continue;
    const std::string& text = inputs.Text(row.name);
    if (row.joinsPrevious && !rows.empty()) {
      rows.back().value += "/" + text;
      rows.back().unit.clear();
    } else {
      rows.push_back({Labelled(row), text, UnitOf(row, units)});
    }
  }
}

}  // namespace

std::string_view LabelOf(const sizing::InputRow& row) {
  return row.windowLabel.empty() ? row.label : form1::Text(row.windowLabel);
}

// The inputs a calculation must have first, then those it may have and was given, under the
// installation they are checked against.
std::vector<SheetInput> InputRows(const sizing::CalculationInputs& inputs, const UnitTexts& units,
                                  sizing::Calculated calculation) {
  std::vector<SheetInput> rows;
  AddRows(sizing::Reading::Required, calculation, inputs, units, rows);
  AddRows(sizing::Reading::Optional, calculation, inputs, units, rows);
  return rows;
}

std::vector<SheetInput> SizingInputRows(const sizing::SizingInputs& inputs,
                                        const UnitTexts& units) {
  return InputRows(inputs, units, sizing::Calculated::Sizing);
}

std::vector<SheetInput> CheckInputRows(const sizing::CheckInputs& inputs, const UnitTexts& units) {
  return InputRows(inputs, units, sizing::Calculated::Check);
}

std::string DateLine(std::string_view date, std::string_view time) {
  return sizing::Fill(kDateLinePattern, {date, time});
}

std::vector<std::string> InstallLines(const sizing::SizingOutcome& outcome,
                                      const sizing::SizingInputs& inputs) {
  if (!outcome.Installed()) return {};
  std::vector<std::string> lines = outcome.Installed()->lines;
  const sizing::InputRow& mixed = sizing::Row(sizing::InputName::MixedTemperature);
  // A complete sizing read its τ3.
  const sizing::Number designTemperature =
      *sizing::ReadInput(mixed, inputs.Text(mixed.name), inputs.separators);
  lines.push_back(sizing::FigureLine(sizing::line::kDesignMixedTemperature, designTemperature,
                                     sizing::line::kTemperatureUnit, inputs.separators));
  if (outcome.verdictSizeLine) lines.push_back(*outcome.verdictSizeLine);
  return lines;
}

void WriteWorkbook(const SheetContent& content, const std::string& path, std::time_t created) {
  // libxlsxwriter prints column widths and page margins with the C library's printf: under ru_RU a
  // width would come out as "31,7109375" and the file would be damaged.
  const ClassicNumbersOnThisThread classicNumbers;
  KeepFreedMemoryForTheZipStreams();
  Workbook book(path);
  book.SetCreated(created);
  SheetWriter(book, book.AddSheet(content.title.name)).Write(content);
  book.Close();
}

}  // namespace report
