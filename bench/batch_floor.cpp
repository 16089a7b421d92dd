// The floors the batch program is measured against, on the same table:
//   batch-floor size TABLE          reads, sizes and formats every row on all cores, and writes
//                                   nothing: the program's CSV run less its output;
//   batch-floor xlsx TABLE OUT.xlsx writes the cells the program writes for the table with
//                                   libxlsxwriter in constant-memory mode, from cells made
//                                   beforehand: the program's workbook run less input and sizing.
// Each prints the seconds of its measured part.

#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "batch/encoding.h"
#include "batch/file_source.h"
#include "batch/parallel_pipeline.h"
#include "batch/processors.h"
#include "batch/table.h"
#include "batch/table_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every cell formatted as the CSV writer formats it, where the rows are calculated, and dropped.
class FormatOnly final : public batch::RowWriter {
 public:
  explicit FormatOnly(char32_t decimal) : separators_{decimal, U' '} {}
  void Prepare(batch::TableRow& row) const override {
    row.prepared.clear();
    for (const std::string& field : row.input.fields) row.prepared += field;
    for (const batch::ResultCell& cell : row.result.cells) {
      if (const auto* text = std::get_if<std::string>(&cell)) {
        row.prepared += *text;
      } else if (const auto& figure = std::get<std::optional<sizing::Number>>(cell)) {
        row.prepared += sizing::FormatFixed2(*figure, separators_);
      }
    }
  }
  void Write(const batch::TableRow& row) override { characters_ += row.prepared.size(); }
  void Finish() override { std::fprintf(stderr, "%zu characters\n", characters_); }

 private:
  sizing::Separators separators_;
  std::size_t characters_ = 0;
};

class Unseen final : public batch::RunProgress {
 public:
  void RowsRead(std::uint64_t /*rows*/) override {}
};

double SizeOnly(const char* table) {
  const Clock::time_point start = Clock::now();
  batch::FileSource file(table);
  batch::DecodingSource input(file, std::nullopt);
  batch::Table rows(input, std::nullopt);
  FormatOnly writer(rows.Decimal());
  const auto pipeline = batch::Pipeline(rows, writer, batch::WorkersForThisMachine());
  Unseen progress;
  batch::RunTable(rows, *pipeline, writer, progress);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A number cell or a text cell, as the program writes them.
using Cell = std::variant<double, std::string>;

std::vector<std::vector<Cell>> CellsOf(const char* table, std::vector<std::string>& header) {
  batch::FileSource file(table);
  batch::DecodingSource input(file, std::nullopt);
  batch::Table rows(input, std::nullopt);
  header = rows.Header();
  for (const batch::ResultColumnFormat& column : batch::kResultColumns) {
    header.emplace_back(column.Title(rows.Russian()));
  }
  std::vector<bool> figureColumns(rows.Header().size(), false);
  rows.VisitColumns([&figureColumns](const auto& columns) {
    for (const std::optional<std::size_t> column : columns.figures) {
      if (column) figureColumns[*column] = true;
    }
  });
  std::vector<std::vector<Cell>> cells;
  batch::TableRow row;
  while (rows.Next(row)) {
    std::vector<Cell>& line = cells.emplace_back();
    for (std::size_t column = 0; column < row.input.fields.size(); ++column) {
      const std::string& field = row.input.fields[column];
      const auto figure = figureColumns[column] ? batch::CellFigure(field, rows.Decimal())
                                                : std::optional<sizing::Number>();
      if (figure && IsFinite(*figure)) {
        line.emplace_back(static_cast<double>(*figure));
      } else {
        line.emplace_back(field);
      }
    }
    for (const batch::ResultCell& cell : row.result.cells) {
      if (const auto* text = std::get_if<std::string>(&cell)) {
        line.emplace_back(*text);
      } else if (const auto& figure = std::get<std::optional<sizing::Number>>(cell)) {
        line.emplace_back(static_cast<double>(*figure));
      } else {
        line.emplace_back(std::string());
      }
    }
  }
  return cells;
}

double WorkbookOnly(const char* table, const char* output) {
  std::vector<std::string> header;
  const std::vector<std::vector<Cell>> cells = CellsOf(table, header);
  const Clock::time_point start = Clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(output, &options);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* twoDecimals = workbook_add_format(book);
  format_set_num_format(twoDecimals, "0.00");
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Подстанции");
  for (lxw_col_t column = 0; column < header.size(); ++column) {
    worksheet_write_string(sheet, 0, column, header[column].c_str(), bold);
  }
  const std::size_t inputColumns = header.size() - batch::kResultColumnCount;
  for (lxw_row_t row = 0; row < cells.size(); ++row) {
    for (lxw_col_t column = 0; column < cells[row].size(); ++column) {
      const Cell& cell = cells[row][column];
      if (const auto* number = std::get_if<double>(&cell)) {
        worksheet_write_number(sheet, row + 1, column, *number,
                               column < inputColumns ? nullptr : twoDecimals);
      } else if (!std::get<std::string>(cell).empty()) {
        worksheet_write_string(sheet, row + 1, column, std::get<std::string>(cell).c_str(),
                               nullptr);
      }
    }
  }
  worksheet_freeze_panes(sheet, 1, 0);
  worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(cells.size()),
                       static_cast<lxw_col_t>(header.size() - 1));
  if (workbook_close(book) != LXW_NO_ERROR) return std::numeric_limits<double>::quiet_NaN();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc > 1 ? argv[1] : "";
  double seconds = 0;
  if (mode == "size" && argc == 3) {
    seconds = SizeOnly(argv[2]);
  } else if (mode == "xlsx" && argc == 4) {
    seconds = WorkbookOnly(argv[2], argv[3]);
  } else {
    std::fputs("usage: batch-floor size TABLE | batch-floor xlsx TABLE OUT.xlsx\n", stderr);
    return 2;
  }
  std::printf("%.6f\n", seconds);
  return std::isnan(seconds) ? 1 : 0;
}
