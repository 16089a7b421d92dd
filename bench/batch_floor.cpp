// The floors the batch program is measured against, on the same table:
//   batch-floor size TABLE          reads, sizes and formats every row on all cores, and writes
//                                   nothing: the program's CSV run less its output;
//   batch-floor xlsx TABLE OUT.xlsx writes the cells the program writes for the table with
//                                   libxlsxwriter in constant-memory mode, from cells made
//                                   beforehand: the rows with their results and, for a sizing,
//                                   the fitters' list beside them; then reads the workbook back
//                                   as every workbook of the program is (expat over each part):
//                                   the program's workbook run less input and sizing.
// Each prints the seconds of its measured part.

#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/encoding.h"
#include "batch/file_source.h"
#include "batch/fitters_list.h"
#include "batch/parallel_pipeline.h"
#include "batch/processors.h"
#include "batch/table.h"
#include "batch/table_run.h"
#include "saving/workbook_file.h"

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

// A number cell or a text cell, as the program writes them; an empty text is no cell.
using Cell = std::variant<double, std::string>;
using SheetRows = std::vector<std::vector<Cell>>;

// The cells of a sheet beyond its titles, and the number format of its figure columns.
struct Sheet {
  std::vector<std::string> header;
  SheetRows rows;
  std::vector<const char*> formats;  // by column; nullptr for none
};

Cell FigureOrEmpty(const std::optional<sizing::Number>& figure) {
  if (figure && IsFinite(*figure)) return static_cast<double>(*figure);
  return std::string();
}

// A row of the fitters' list, as the program lists it.
std::vector<Cell> ListedRow(std::size_t number, const batch::TableRow& row,
                            const std::vector<std::size_t>& copied, char32_t decimal) {
  std::vector<Cell> line{static_cast<double>(number)};
  for (const std::size_t at : copied) {
    line.emplace_back(at < row.input.fields.size() ? row.input.fields[at] : std::string());
  }
  const batch::ListedInstall listed = batch::ListedInstallOf(row.result, {decimal, U' '});
  line.emplace_back(listed.size);
  line.push_back(FigureOrEmpty(listed.nozzle));
  line.emplace_back(listed.orifice);
  line.push_back(FigureOrEmpty(listed.orificeHead));
  line.push_back(FigureOrEmpty(listed.mixedTemperature));
  const auto* status = std::get_if<std::string>(&row.result.Cell(batch::ResultColumn::Status));
  line.emplace_back(status ? *status : std::string());
  return line;
}

// The list's columns: the number, the copied ones, then the elevator to install's six. Its
// titles are one row of the hundred thousand, so they are only numbered here.
Sheet ListSheetFor(const std::vector<std::size_t>& copied) {
  Sheet list;
  list.formats.assign(1 + copied.size(), nullptr);
  list.formats.insert(list.formats.end(), {nullptr, "0.0", nullptr, "0.00", "0.00", nullptr});
  for (std::size_t column = 0; column < list.formats.size(); ++column) {
    list.header.push_back(std::to_string(column + 1));
  }
  return list;
}

std::vector<Sheet> SheetsOf(const char* table) {
  batch::FileSource file(table);
  batch::DecodingSource input(file, std::nullopt);
  batch::Table rows(input, std::nullopt);
  std::vector<Sheet> sheets(1);
  std::vector<std::string>& header = sheets.front().header;
  header = rows.Header();
  for (const batch::ResultColumnFormat& column : batch::kResultColumns) {
    header.emplace_back(column.Title(rows.Russian()));
  }
  sheets.front().formats.assign(rows.Header().size(), nullptr);
  sheets.front().formats.resize(header.size(), "0.00");
  // The fitters' list is of elevators to install, which only a sizing gives.
  const batch::InputColumns* sizingColumns = rows.SizingColumns();
  const std::vector<std::size_t> copied =
      sizingColumns ? batch::FittersListColumns(*sizingColumns) : std::vector<std::size_t>();
  if (sizingColumns) sheets.push_back(ListSheetFor(copied));
  std::vector<bool> figureColumns(rows.Header().size(), false);
  rows.VisitColumns([&figureColumns](const auto& columns) {
    for (const std::optional<std::size_t> column : columns.figures) {
      if (column) figureColumns[*column] = true;
    }
  });
  SheetRows& cells = sheets.front().rows;
  batch::TableRow row;
  while (rows.Next(row)) {
    if (sizingColumns)
      sheets.back().rows.push_back(ListedRow(cells.size() + 1, row, copied, rows.Decimal()));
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
      } else {
        line.push_back(FigureOrEmpty(std::get<std::optional<sizing::Number>>(cell)));
      }
    }
  }
  return sheets;
}

void WriteSheet(lxw_workbook* book, const char* name, const Sheet& cells, lxw_format* bold) {
  // One format object for each number format, as the program has: the library looks a format
  // up again at every cell when another object of the same properties was added first.
  std::map<std::string_view, lxw_format*> byShown;
  std::vector<lxw_format*> formats;
  for (const char* shown : cells.formats) {
    if (shown && !byShown.contains(shown)) {
      byShown[shown] = workbook_add_format(book);
      format_set_num_format(byShown[shown], shown);
    }
    formats.push_back(shown ? byShown[shown] : nullptr);
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, name);
  for (lxw_col_t column = 0; column < cells.header.size(); ++column) {
    worksheet_write_string(sheet, 0, column, cells.header[column].c_str(), bold);
  }
  for (lxw_row_t row = 0; row < cells.rows.size(); ++row) {
    for (lxw_col_t column = 0; column < cells.rows[row].size(); ++column) {
      const Cell& cell = cells.rows[row][column];
      if (const auto* number = std::get_if<double>(&cell)) {
        worksheet_write_number(sheet, row + 1, column, *number, formats[column]);
      } else if (!std::get<std::string>(cell).empty()) {
        worksheet_write_string(sheet, row + 1, column, std::get<std::string>(cell).c_str(),
                               nullptr);
      }
    }
  }
  worksheet_freeze_panes(sheet, 1, 0);
  worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(cells.rows.size()),
                       static_cast<lxw_col_t>(cells.header.size() - 1));
}

double WorkbookOnly(const char* table, const char* output) {
  const std::vector<Sheet> sheets = SheetsOf(table);
  const Clock::time_point start = Clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(output, &options);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  WriteSheet(book, "Подстанции", sheets.front(), bold);
  if (sheets.size() > 1)
    WriteSheet(book, std::string(batch::kFittersListName).c_str(), sheets.back(), bold);
  if (workbook_close(book) != LXW_NO_ERROR || !saving::WorkbookDamage(output).empty()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Without arguments argv[1] is null, and a std::string must not be built from that.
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
  // The only line on stdout, since the caller parses it as a number.
  std::printf("%.6f\n", seconds);
  return std::isnan(seconds) ? 1 : 0;
}
