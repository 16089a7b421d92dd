// Print's workbook written to disk by the report's writer, against its floor: the same sheet
// written by libxlsxwriter alone and read back by the saving's check (expat over every part),
// with no safe save and none of the report's own work, which is the least a checked workbook of
// this library costs; and against the peer a user would otherwise script: the same
// sheet written by Python's openpyxl. Floor and peer copy the sheet from one of our workbooks
// before their clocks start, so all three write the same cells, widths, merges and alignments; the
// peer's interpreter's start and the import of openpyxl are not counted.
//
// Usage: print-bench [PYTHON]   (default /usr/bin/python3, which must have openpyxl)
// Rounds alternate between the three; each gives the median of a batch of writes. Prints three
// rows (see bench_row.h).

#include <sys/stat.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_row.h"
#include "first_worked_example.h"
#include "report/workbook.h"
#include "report/xlsxwriter_library.h"
#include "saving/workbook_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr int kWritesPerRound = 50;
constexpr std::time_t kCreated = 1'797'000'000;
constexpr double kMillisecondsPerSecond = 1e3;
constexpr double kBytesPerKib = 1024;
// What the safe save and the report's own work may add to the library's checked write.
constexpr double kMostOverFloor = 1.2;

// The sheet of the first worked example.
report::SheetContent FirstExampleSheet() {
  report::SheetContent content;
  content.dateLine = "Дата подбора 15.12.2026 время подбора10:30:00";
  report::UnitTexts units;
  std::copy(first_example::kUnitTexts.begin(), first_example::kUnitTexts.end(), units.begin());
  content.inputs = report::SizingInputRows(first_example::Inputs(), units);
  content.resultLines.assign(first_example::kLines.begin(), first_example::kLines.end());
  content.designCheck = {std::string(first_example::kRequiredHead),
                         {std::string(first_example::kWarning)}};
  return content;
}

[[noreturn]] void Die(const std::string& message) {
  std::cerr << "print-bench: " << message << '\n';
  std::exit(2);
}

double FileKib(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) Die("no file at " + path);
  return static_cast<double>(status.st_size) / kBytesPerKib;
}

// Each write goes to a new file, as each Print does. Writing over the last one instead would time
// ext4 flushing that file's data when it is truncated, which no Print meets. The last file stays.
double OurMedianMs(const report::SheetContent& content, const std::string& path) {
  std::vector<double> writes;
  for (int i = 0; i < kWritesPerRound; ++i) {
    std::remove(path.c_str());
    const Clock::time_point start = Clock::now();
    report::WriteWorkbook(report::LoadXlsxWriter(), content, path, kCreated);
    writes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return bench::Median(writes) * kMillisecondsPerSecond;
}

// The sheet as the peer's describe gives it, which the floor writes.
struct SheetCopy {
  std::string title;
  std::vector<std::pair<lxw_col_t, double>> widths;
  struct Merge {
    lxw_row_t firstRow;
    lxw_col_t firstColumn;
    lxw_row_t lastRow;
    lxw_col_t lastColumn;
  };
  std::vector<Merge> merges;
  struct Cell {
    lxw_row_t row;
    lxw_col_t column;
    std::string alignment;
    std::string text;
  };
  std::vector<Cell> cells;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream split(line);
  for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

SheetCopy DescribedSheet(const std::string& python, const std::string& model) {
  const std::string command = python + " " + OPENPYXL_PEER_SCRIPT + " describe '" + model + "'";
  FILE* const peer = popen(command.c_str(), "r");
  if (peer == nullptr) Die("cannot start " + command);
  SheetCopy sheet;
  std::string line;
  for (int c = std::fgetc(peer); c != EOF; c = std::fgetc(peer)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    const std::vector<std::string> f = Fields(line);
    line.clear();
    const auto number = [&](std::size_t at) { return static_cast<unsigned>(std::stoul(f.at(at))); };
    if (f.at(0) == "title") {
      sheet.title = f.at(1);
    } else if (f.at(0) == "width") {
      sheet.widths.emplace_back(static_cast<lxw_col_t>(number(1)), std::stod(f.at(2)));
    } else if (f.at(0) == "merge") {
      sheet.merges.push_back({number(1), static_cast<lxw_col_t>(number(2)), number(3),
                              static_cast<lxw_col_t>(number(4))});
    } else if (f.at(0) == "cell") {
      sheet.cells.push_back({number(1), static_cast<lxw_col_t>(number(2)), f.at(3), f.at(4)});
    }
  }
  if (pclose(peer) != 0 || sheet.title.empty()) Die("the sheet could not be described: " + command);
  return sheet;
}

// The sheet written with libxlsxwriter's calls alone, its scratch files beside it as ours are, and
// read back as ours is.
void WriteFloor(const SheetCopy& sheet, const std::string& path, const std::string& folder) {
  lxw_workbook_options options{};
  options.tmpdir = const_cast<char*>(folder.c_str());
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  lxw_doc_properties properties{};
  properties.created = kCreated;
  workbook_set_properties(book, &properties);
  lxw_worksheet* page = workbook_add_worksheet(book, sheet.title.c_str());
  const std::map<std::string, lxw_format_alignments> alignments{
      {"center", LXW_ALIGN_CENTER}, {"left", LXW_ALIGN_LEFT}, {"right", LXW_ALIGN_RIGHT}};
  std::map<std::string, lxw_format*> formats{{"-", nullptr}};
  for (const auto& [name, alignment] : alignments) {
    formats[name] = workbook_add_format(book);
    format_set_align(formats[name], alignment);
  }
  for (const auto& [column, width] : sheet.widths) {
    worksheet_set_column(page, column, column, width, nullptr);
  }
  std::map<std::pair<lxw_row_t, lxw_col_t>, const SheetCopy::Cell*> merged;
  for (const SheetCopy::Merge& merge : sheet.merges) merged[{merge.firstRow, merge.firstColumn}];
  for (const SheetCopy::Cell& cell : sheet.cells) {
    const auto first = merged.find({cell.row, cell.column});
    if (first != merged.end()) {
      first->second = &cell;
    } else if (!cell.text.empty()) {
      worksheet_write_string(page, cell.row, cell.column, cell.text.c_str(),
                             formats.at(cell.alignment));
    }
  }
  for (const SheetCopy::Merge& merge : sheet.merges) {
    const SheetCopy::Cell* cell = merged.at({merge.firstRow, merge.firstColumn});
    worksheet_merge_range(page, merge.firstRow, merge.firstColumn, merge.lastRow, merge.lastColumn,
                          cell ? cell->text.c_str() : "", formats.at(cell ? cell->alignment : "-"));
  }
  if (workbook_close(book) != LXW_NO_ERROR) Die("the floor could not write " + path);
  if (!saving::WorkbookDamage(path).empty()) Die("the floor's workbook reads back damaged");
}

double FloorMedianMs(const SheetCopy& sheet, const std::string& path, const std::string& folder) {
  std::vector<double> writes;
  for (int i = 0; i < kWritesPerRound; ++i) {
    std::remove(path.c_str());
    const Clock::time_point start = Clock::now();
    WriteFloor(sheet, path, folder);
    writes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return bench::Median(writes) * kMillisecondsPerSecond;
}

// The peer prints the median of its writes in seconds.
double PeerMedianMs(const std::string& python, const std::string& model, const std::string& path) {
  const std::string command = python + " " + OPENPYXL_PEER_SCRIPT + " '" + model + "' '" + path +
                              "' " + std::to_string(kWritesPerRound);
  FILE* const peer = popen(command.c_str(), "r");
  if (peer == nullptr) Die("cannot start " + command);
  double seconds = 0;
  const bool read = std::fscanf(peer, "%lf", &seconds) == 1;
  if (pclose(peer) != 0 || !read) Die("the openpyxl peer failed: " + command);
  return seconds * kMillisecondsPerSecond;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string python = argc > 1 ? argv[1] : "/usr/bin/python3";
  const QTemporaryDir folder;
  if (!folder.isValid()) Die("no temporary folder");
  const std::string ours = QDir(folder.path()).filePath(QStringLiteral("ours.xlsx")).toStdString();
  const std::string peers = QDir(folder.path()).filePath(QStringLiteral("peer.xlsx")).toStdString();
  const std::string floors =
      QDir(folder.path()).filePath(QStringLiteral("floor.xlsx")).toStdString();

  const report::SheetContent content = FirstExampleSheet();
  report::WriteWorkbook(report::LoadXlsxWriter(), content, ours, kCreated);
  const SheetCopy sheet = DescribedSheet(python, ours);
  std::vector<double> ourWrites;
  std::vector<double> floorWrites;
  std::vector<double> peerWrites;
  for (int round = 0; round < kRounds; ++round) {
    ourWrites.push_back(OurMedianMs(content, ours));
    floorWrites.push_back(FloorMedianMs(sheet, floors, folder.path().toStdString()));
    peerWrites.push_back(PeerMedianMs(python, ours, peers));
  }

  // The floor lacks the safe save, which every Print has.
  bench::PrintRow("Print: workbook written to disk (ms)",
                  "floor: libxlsxwriter alone, same sheet, read back", ourWrites, floorWrites,
                  {bench::Limit::RatioAtMost, kMostOverFloor});
  bench::PrintRow("Print: workbook written to disk (ms)", "openpyxl, same sheet", ourWrites,
                  peerWrites);
  bench::PrintRow("Print: workbook file size (KiB)", "openpyxl, same sheet", {FileKib(ours)},
                  {FileKib(peers)});
}
