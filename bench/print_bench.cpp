// Print's workbook written to disk by the report's writer, against the peer a user would otherwise
// script: the same sheet written by Python's openpyxl. The peer copies the sheet from one of our
// workbooks before its clock starts, so both write the same cells, widths, merges and alignments;
// its interpreter's start and the import of openpyxl are not counted.
//
// Usage: print-bench [PYTHON]   (default /usr/bin/python3, which must have openpyxl)
// Rounds alternate between the two; each gives the median of a batch of writes. Prints two rows
// (see bench_row.h).

#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench_row.h"
#include "first_worked_example.h"
#include "report/workbook.h"
#include "report/xlsxwriter_library.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr int kWritesPerRound = 50;
constexpr std::time_t kCreated = 1'797'000'000;
constexpr double kMillisecondsPerSecond = 1e3;
constexpr double kBytesPerKib = 1024;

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

  const report::SheetContent content = FirstExampleSheet();
  std::vector<double> ourWrites;
  std::vector<double> peerWrites;
  for (int round = 0; round < kRounds; ++round) {
    ourWrites.push_back(OurMedianMs(content, ours));
    peerWrites.push_back(PeerMedianMs(python, ours, peers));
  }

  bench::PrintRow("Print: workbook written to disk (ms)", "openpyxl, same sheet", ourWrites,
                  peerWrites, {bench::Limit::RatioAtMost, 0.1});
  bench::PrintRow("Print: workbook file size (KiB)", "openpyxl, same sheet", {FileKib(ours)},
                  {FileKib(peers)});
}
