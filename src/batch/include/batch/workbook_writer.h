#pragma once

#include <xlsxwriter.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/columns.h"
#include "batch/fitters_list.h"
#include "batch/row_writer.h"
#include "batch/sheet_cells.h"
#include "saving/workbook_file.h"
#include "sizing/number.h"

namespace batch {

// The sheets' names: the first, then the first with " (2)", " (3)", ... for the sheets that carry
// on past the format's row limit.
inline constexpr std::string_view kSheetName = "Подстанции";

// Writes the rows into an .xlsx workbook in libxlsxwriter's constant-memory mode, which writes
// each row out as soon as the next one starts: one sheet of a bold, frozen header row with an
// autofilter, the result titles in the header's language, the input's figures that read as
// numbers as numbers in General format and its other fields as text, the results' figures as
// numbers shown with two decimals, a diameter to bore with one. A sheet
// holds `rowsPerSheet` rows under its header (by default as many as the format allows); the rows
// after them go on further sheets, each with its own header. Each prints on landscape A4, one page
// wide, with the header row and the name column on every page. A sizing's sheet has the fitters'
// list of its rows beside it.
class WorkbookWriter final : public RowWriter {
 public:
  static constexpr lxw_row_t kMostRowsPerSheet = LXW_ROW_MAX - 1;

  // The header and the figures' columns as `columns` finds them, then the result columns.
  // Throws saving::SaveError when the workbook cannot be started, and so do Write() and Finish():
  // Finish() writes the file and reads it back, and fails when it did not come out whole.
  template <sizing::Calculated Calculation>
  WorkbookWriter(const std::string& path, const Columns<Calculation>& columns, char32_t decimal,
                 lxw_row_t rowsPerSheet = kMostRowsPerSheet,
                 std::span<const ResultColumnFormat> results = kResultColumns)
      : WorkbookWriter(path, columns.names, columns.russian, FigureColumns(columns), decimal,
                       rowsPerSheet, results, columns.name, ListColumns(columns)) {}
  ~WorkbookWriter() override;

  void Write(const TableRow& row) override;
  void Finish() override;

 private:
  WorkbookWriter(const std::string& path, const std::vector<std::string>& header, bool russian,
                 std::vector<std::optional<std::size_t>> figureColumns, char32_t decimal,
                 lxw_row_t rowsPerSheet, std::span<const ResultColumnFormat> results,
                 std::optional<std::size_t> nameColumn,
                 std::optional<std::vector<std::size_t>> listColumns);

  // The fitters' list is of elevators to install, which only a sizing gives.
  template <sizing::Calculated Calculation>
  static std::optional<std::vector<std::size_t>> ListColumns(const Columns<Calculation>& columns) {
    if constexpr (Calculation == sizing::Calculated::Sizing) {
      return FittersListColumns(columns);
    } else {
      return std::nullopt;
    }
  }

  template <sizing::Calculated Calculation>
  static std::vector<std::optional<std::size_t>> FigureColumns(
      const Columns<Calculation>& columns) {
    std::vector<std::optional<std::size_t>> figures(columns.names.size());
    for (std::size_t field = 0; field < sizing::kInputCount; ++field) {
      if (const std::optional<std::size_t> column = columns.figures[field])
        figures[*column] = field;
    }
    return figures;
  }

  void StartSheet();
  void EndSheet();
  void Figure(lxw_col_t column, sizing::Number figure, CellKind kind);
  lxw_format* FormatOf(CellKind kind) const;
  void InputField(lxw_col_t column, const std::string& field, const Record& input,
                  const RowResult& result);
  static bool IsNumberCell(const Record& input, lxw_col_t column, std::string_view field);

  saving::WorkbookFile file_;
  std::vector<std::string> header_;
  bool russian_;
  std::span<const ResultColumnFormat> results_;
  // For each of the input's columns, the place of its figure among a row's input figures, if it
  // holds one of the calculation's texts.
  std::vector<std::optional<std::size_t>> figureColumns_;
  sizing::Separators separators_;
  lxw_row_t rowsPerSheet_;
  std::optional<std::size_t> nameColumn_;
  std::optional<std::vector<std::size_t>> listColumns_;
  lxw_format* bold_ = nullptr;
  lxw_format* twoDecimals_ = nullptr;
  lxw_format* tenths_ = nullptr;
  lxw_format* whole_ = nullptr;
  lxw_format* wrapped_ = nullptr;

  // The sheet being written, and the list beside it.
  int sheetNumber_ = 0;
  std::uint64_t inputLine_ = 0;  // the line of the input row being written, for messages
  std::optional<SheetCells> cells_;
  std::optional<FittersList> list_;
};

// The first sheet's name, then with " (2)", " (3)", ... for the sheets after it.
std::string NumberedSheetName(std::string_view first, int number);

}  // namespace batch
