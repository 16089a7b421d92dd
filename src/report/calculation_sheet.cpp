#include "report/calculation_sheet.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "report/classic_locale.h"
#include "sizing/messages.h"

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

// Blocks below the result lines: a heading in column A, aligned like the labels above, then one
// merged row for the required head and one for each failed check, or one saying that none failed.
constexpr std::string_view kDesignCheckHeading = "Проверка работоспособности:";
constexpr std::string_view kNoRemarks = "Замечаний нет";
constexpr std::string_view kFormulasHeading = "Расчетные формулы:";

// The signature block: a label, then the name on a line to sign beside, and the date's line.
constexpr std::array<std::string_view, 2> kSigners{kDoneByLabel, kCheckedByLabel};

// A merged row of columns A to C holds about this many characters of the default font on a line;
// fewer than the columns' width in digits, since Cyrillic capitals and blanks are wider than the
// unit and a fallback font for Calibri is wider still. A longer text wraps onto more lines, and
// its row is made that many lines high: neither Excel nor LibreOffice fits a merged row itself.
constexpr std::size_t kMergedLineCharacters = 56;
// Likewise a label in column A of our input rows, right-aligned, which would otherwise run off the
// page's left edge.
constexpr std::size_t kLabelLineCharacters = 26;
constexpr double kLineHeight = 15;  // points, the default row's

// A4 portrait, all of it on one page, with the wide left margin of a sheet filed in a binder.
constexpr int kPaperA4 = 9;
struct Margins {
  double left, right, top, bottom;  // inches
};
constexpr Margins kBinderMargins{25 / 25.4, 10 / 25.4, 15 / 25.4, 15 / 25.4};

// Rows are counted from 1 on the sheet and from 0 by the library.
constexpr lxw_row_t SheetRow(int row) { return static_cast<lxw_row_t>(row - 1); }

// Characters as a spreadsheet shows them: code points, not bytes.
std::size_t ShownCharacters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::size_t WrappedLines(std::string_view text, std::size_t lineCharacters) {
  return std::max<std::size_t>(1, (ShownCharacters(text) + lineCharacters - 1) / lineCharacters);
}

// A formula's decimal comma as the sheet's figures write their decimals.
std::string WithDecimal(std::string_view formula, char32_t decimal) {
  std::string text(formula);
  if (decimal == U',') return text;
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text[at] == ',' && digit(text[at - 1]) && digit(text[at + 1])) {
      text[at] = static_cast<char>(decimal);
    }
  }
  return text;
}

class SheetWriter {
 public:
  SheetWriter(const XlsxWriter& xlsx, saving::WorkbookFile& file, lxw_worksheet* sheet)
      : xlsx_(xlsx),
        file_(file),
        sheet_(sheet),
        centred_(Format(LXW_ALIGN_CENTER)),
        left_(Format(LXW_ALIGN_LEFT)),
        right_(Format(LXW_ALIGN_RIGHT)),
        wrapped_(Format(LXW_ALIGN_LEFT)),
        wrappedLabel_(Format(LXW_ALIGN_RIGHT)),
        signLine_(Format(LXW_ALIGN_CENTER)) {
    for (lxw_format* format : {wrapped_, wrappedLabel_}) {
      xlsx_.format_set_text_wrap(format);
      xlsx_.format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    }
    xlsx_.format_set_bottom(signLine_, LXW_BORDER_THIN);
  }

  void Write(const SheetContent& content) {
    for (const ColumnWidth& column : kColumnWidths) {
      Check(
          xlsx_.worksheet_set_column(sheet_, column.column, column.column, column.width, nullptr));
    }
    MergedRow(1, content.title.heading, centred_);
    MergedRow(2, content.dateLine, centred_);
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
    // What the description does not fix starts below the rows its result lines take, which a
    // stopped calculation leaves empty.
    int row = resultFirstRow + std::max(resultCount, content.title.resultRows) + 1;
    WrappedRow(row, content.object.empty() ? std::string(kNoObject)
                                           : std::string(kObjectLabel) + content.object);
    row += 2;
    if (!content.moreInputs.empty()) row = InputBlock(row, content.moreInputs) + 2;
    if (content.designCheck) {
      row = WriteDesignCheck(*content.designCheck, row) + 2;
      if (!content.installLines.empty()) {
        row = Block(row, sizing::line::kInstallHeading, content.installLines) + 2;
      }
      std::vector<std::string> formulas;
      for (const std::string_view formula : content.title.formulas) {
        formulas.push_back(WithDecimal(formula, content.decimal));
      }
      row = Block(row, kFormulasHeading, formulas) + 2;
      row = SignatureBlock(row, content.signatures);
    }
    SetUpPage(row);
  }

 private:
  lxw_format* Format(lxw_format_alignments alignment) {
    lxw_format* format = file_.Added(xlsx_.workbook_add_format(file_.Book()));
    xlsx_.format_set_align(format, alignment);
    return format;
  }

  // Rows from `first`, labelled and aligned like the description's inputs. Returns the last row.
  int InputBlock(int first, const std::vector<SheetInput>& inputs) {
    int row = first;
    for (const SheetInput& input : inputs) {
      Text(row, kColumnA, input.label, wrappedLabel_);
      Text(row, kColumnB, input.value, centred_);
      Text(row, kColumnC, input.unit, left_);
      FitLines(row, WrappedLines(input.label, kLabelLineCharacters));
      ++row;
    }
    return row - 1;
  }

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

  // A heading in column A, aligned like the labels above, then one merged row per line. Returns
  // the last row written.
  int Block(int headingRow, std::string_view heading, const std::vector<std::string>& lines) {
    Text(headingRow, kColumnA, heading, right_);
    int row = headingRow;
    for (const std::string& text : lines) WrappedRow(++row, text);
    return row;
  }

  // The names centred on the lines they are signed beside; the date's line is left to the pen.
  // Returns the last row written.
  int SignatureBlock(int first, const Signatures& signatures) {
    const std::array<const std::string*, 2> names{&signatures.doneBy, &signatures.checkedBy};
    int row = first;
    for (std::size_t signer = 0; signer < kSigners.size(); ++signer, row += 2) {
      Text(row, kColumnA, kSigners[signer], right_);
      Text(row, kColumnB, *names[signer], signLine_);
      Text(row, kColumnC, "", signLine_);
    }
    Text(row, kColumnA, kSignedOnLabel, right_);
    Text(row, kColumnB, "", signLine_);
    return row;
  }

  // Everything written on one A4 page and nothing more: the print area ends at the last row.
  void SetUpPage(int lastRow) {
    xlsx_.worksheet_set_paper(sheet_, kPaperA4);
    xlsx_.worksheet_set_portrait(sheet_);
    xlsx_.worksheet_fit_to_pages(sheet_, 1, 1);
    xlsx_.worksheet_set_margins(sheet_, kBinderMargins.left, kBinderMargins.right,
                                kBinderMargins.top, kBinderMargins.bottom);
    Check(xlsx_.worksheet_print_area(sheet_, 0, kColumnA, SheetRow(lastRow), kColumnC));
  }

  // Always a string cell, whatever the text looks like: "=1+2" typed by the user stays that text.
  // An empty text leaves a blank cell that still carries the alignment of its range.
  void Text(int row, lxw_col_t column, std::string_view text, lxw_format* format) {
    Check(xlsx_.worksheet_write_string(sheet_, SheetRow(row), column, std::string(text).c_str(),
                                       format));
    file_.RowWritten(sheet_, SheetRow(row));
  }

  // The library writes the text into the first cell of the merged range itself.
  void MergedRow(int row, std::string_view text, lxw_format* format) {
    Check(xlsx_.worksheet_merge_range(sheet_, SheetRow(row), kColumnA, SheetRow(row), kColumnC,
                                      std::string(text).c_str(), format));
    file_.RowWritten(sheet_, SheetRow(row));
  }

  // A merged row of our own, wrapped and as high as its lines, so that nothing is cut in print.
  void WrappedRow(int row, std::string_view text) {
    MergedRow(row, text, wrapped_);
    FitLines(row, WrappedLines(text, kMergedLineCharacters));
  }

  void FitLines(int row, std::size_t lines) {
    if (lines == 1) return;
    Check(xlsx_.worksheet_set_row(sheet_, SheetRow(row), kLineHeight * static_cast<double>(lines),
                                  nullptr));
  }

  void Check(lxw_error error) const { file_.Check(error); }

  const XlsxWriter& xlsx_;
  saving::WorkbookFile& file_;
  lxw_worksheet* sheet_;
  lxw_format* centred_;
  lxw_format* left_;
  lxw_format* right_;
  lxw_format* wrapped_;
  lxw_format* wrappedLabel_;
  lxw_format* signLine_;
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

const XlsxWriter& Prepared(const XlsxWriter& xlsx) {
  KeepFreedMemoryForTheZipStreams();
  return xlsx;
}

}  // namespace

CalculationWorkbook::CalculationWorkbook(const XlsxWriter& xlsx, const std::string& path,
                                         std::time_t created)
    : xlsx_(Prepared(xlsx)),
      file_(xlsx_.book, path, std::filesystem::path(path).parent_path().string()) {
  lxw_doc_properties properties{};
  properties.created = created;
  file_.Check(xlsx_.workbook_set_properties(file_.Book(), &properties));
}

void CalculationWorkbook::Close() {
  // libxlsxwriter prints column widths and page margins with the C library's printf: under ru_RU a
  // width would come out as "31,7109375" and the file would be damaged.
  const ClassicNumbersOnThisThread classicNumbers;
  file_.Close();
}

void CalculationWorkbook::AddSheet(std::string_view name, const SheetContent& content) {
  lxw_worksheet* sheet =
      file_.Added(xlsx_.workbook_add_worksheet(file_.Book(), std::string(name).c_str()));
  SheetWriter(xlsx_, file_, sheet).Write(content);
}

}  // namespace report
