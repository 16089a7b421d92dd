// The batch program on generated tables of substations, against its floors in the same run
// (bench/batch_floor.cpp: the same rows read, sized and formatted on all cores with no output; the
// same cells written by libxlsxwriter with no input or sizing), against the same job scripted in
// Python with the csv module and openpyxl's write-only mode (bench/batch_peer.py), its peak memory
// on a small and a very large table, and the share of the xlsx run that reading the workbook back
// takes.
//
// Usage: batch-bench PROGRAM FLOOR [PYTHON]   (default /usr/bin/python3, which must have openpyxl)
//        batch-bench wide PROGRAM   (only the peak memory of a table of very long rows, by threads)
//        batch-bench scaling PROGRAM   (only CSV to CSV on 1, 2, 4 and 8 processors, -j as many)
// The tables are written into a scratch folder under /tmp, ';'-separated with decimal commas, as a
// Russian spreadsheet saves them: mixed units, and a few rows in every hundred that the sizing
// refuses. Rounds alternate between ours and the peer; ours is timed as a whole process, the peer
// by its own clock from opening the input to the output saved, without the interpreter's start
// and imports. Before the figures count, the first round checks that both did the same job: every
// row's status and size agree. Prints rows as bench_row.h describes.

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_row.h"
#include "saving/workbook_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr long kRowsTimed = 100'000;
constexpr long kManyRows = 1'000'000;
constexpr long kWideRows = 4'000;
// The processors the scaling is measured on, each count against one; the most of them must give at
// least this many times one's rate: the reading and writing threads are the only stages that run
// row after row, and they take a fraction of what the sizing does.
constexpr std::array<unsigned, 4> kProcessorCounts{1, 2, 4, 8};
constexpr double kLeastSpeedUpOnMost = 5;
constexpr std::size_t kWideNameBytes = 100'000;
constexpr double kKibPerMib = 1024;
// The result columns that tell a row's verdict, counted from 1 after the input's 11.
constexpr int kStatusColumn = 12;
constexpr int kSizeColumn = 18;
constexpr std::string_view kSized = "ok";
constexpr std::string_view kChecksFailed = "checks_failed";

[[noreturn]] void Die(const std::string& message) {
  std::cerr << "batch-bench: " << message << '\n';
  std::exit(2);
}

std::string Decimal(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string decimalComma(text);
  for (char& c : decimalComma) {
    if (c == '.') c = ',';
  }
  return decimalComma;
}

// The same rows every time: a table's first rows are those of every larger one.
void WriteTable(const std::filesystem::path& path, long rows) {
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> share(0, 1);
  const auto pick = [&](const auto& choices) {
    return choices[static_cast<std::size_t>(share(random) * static_cast<double>(choices.size()))];
  };
  // The outlet's list spells kgf/cm² its own way; a table copied from the window keeps that.
  struct PressureUnit {
    const char* inlet;
    const char* outlet;
    double perBar;
  };
  constexpr std::array<PressureUnit, 5> kPressureUnits{{{"Бар", "Бар", 1},
                                                        {"Бар", "Бар", 1},
                                                        {"Бар", "Бар", 1},
                                                        {"МПа", "МПа", 0.1},
                                                        {"кг/см2", "кгс/см2", 1.02}}};
  constexpr std::array<int, 4> kSupply{105, 115, 130, 150};
  constexpr std::array<int, 3> kReturn{60, 70, 75};

  std::ofstream table(path, std::ios::binary);
  table << "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance;"
           "resistance_unit\n";
  for (long row = 1; row <= rows; ++row) {
    const PressureUnit& unit = pick(kPressureUnits);
    const double inlet = 3 + 5 * share(random);
    // About one row in a hundred has the outlet above the inlet, two in a hundred too cool a
    // supply: the sizing refuses them.
    const double drop = share(random) < 0.01 ? -0.5 : 0.3 + 2.7 * share(random);
    const int supply = share(random) < 0.02 ? 90 : pick(kSupply);
    const bool megawatts = share(random) < 0.2;
    table << "Подстанция " << row << ';' << Decimal(inlet * unit.perBar, 3) << ';' << unit.inlet
          << ';' << Decimal((inlet - drop) * unit.perBar, 3) << ';' << unit.outlet << ';' << supply
          << ';' << pick(kReturn) << ';' << Decimal(0.05 + 1.95 * share(random), 3) << ';'
          << (megawatts ? "МВт" : "Гкал/час") << ';' << Decimal(0.5 + 1.5 * share(random), 2)
          << ";м в.стб.\n";
  }
  if (!table) Die("cannot write " + path.string());
}

// Rows whose name is 100 KB long: rows in flight then weigh in megabytes, not in hundreds of
// bytes, and the memory they take shows whether it is held to a size or only to a count of rows.
void WriteWideTable(const std::filesystem::path& path) {
  const std::string longName(kWideNameBytes, 'w');
  std::ofstream table(path, std::ios::binary);
  table << "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance\n";
  for (long row = 1; row <= kWideRows; ++row) {
    table << row << ' ' << longName << ";6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5\n";
  }
  if (!table) Die("cannot write " + path.string());
}

double Seconds(const timeval& time) {
  constexpr double kMicro = 1e-6;
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * kMicro;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  constexpr double kNano = 1e-9;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * kNano;
}

// The processor time of the read-back check that the program runs on the workbook it wrote,
// repeated here on that workbook on its own.
double CheckCpuSeconds(const std::filesystem::path& workbook) {
  const double start = ProcessCpuSeconds();
  if (!saving::WorkbookDamage(workbook.string()).empty()) Die(workbook.string() + " is damaged");
  return ProcessCpuSeconds() - start;
}

struct Run {
  double seconds = 0;  // wall time of the whole process
  double cpuSeconds = 0;
  double peakMib = 0;
  std::string output;  // standard output
};

Run Spawn(const std::vector<std::string>& command) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) Die("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> arguments;
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) {
    Die("cannot start " + command[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  Run run;
  char buffer[256];
  for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Die("wait4 failed for " + command[0]);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakMib = static_cast<double>(usage.ru_maxrss) / kKibPerMib;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // Ours exits with 3 on these tables: some of their rows are refused on purpose.
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
    Die(command[0] + " failed on " + command[command.size() - 1]);
  }
  return run;
}

class Jobs {
 public:
  Jobs(std::string program, std::string floor, std::string python, std::filesystem::path folder)
      : program_(std::move(program)),
        floor_(std::move(floor)),
        python_(std::move(python)),
        folder_(std::move(folder)) {}

  // Timed as a whole process, as ours is.
  Run SizingFloor(const std::filesystem::path& table) const {
    return Spawn({floor_, "size", table.string()});
  }

  // Only the writing is timed: the cells are made before the clock starts.
  Run WorkbookFloor(const std::filesystem::path& table) const {
    std::filesystem::remove(folder_ / "floor.xlsx");
    Run run = Spawn({floor_, "xlsx", table.string(), (folder_ / "floor.xlsx").string()});
    run.seconds = std::stod(run.output);
    return run;
  }

  Run Ours(const std::filesystem::path& table, const std::string& output,
           const std::vector<std::string>& options = {}) const {
    std::filesystem::remove(folder_ / output);
    std::vector<std::string> command{program_, "-q", "--force"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {table.string(), "-o", (folder_ / output).string()});
    return Spawn(command);
  }

  // The peer prints its own seconds; its peak memory is the process's.
  Run Peer(const std::filesystem::path& table, const std::string& output) const {
    std::filesystem::remove(folder_ / output);
    Run run = Spawn({python_, BATCH_PEER_SCRIPT, table.string(), (folder_ / output).string()});
    run.seconds = std::stod(run.output);
    return run;
  }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

 private:
  std::string program_;
  std::string floor_;
  std::string python_;
  std::filesystem::path folder_;
};

// The status and size of every row; the figures' last digits may differ, since the peer computes
// in doubles and rounds its own way. A sized row counts as sized whether a design check failed or
// not: the peer checks the elevator sized, not the one to install with its catalogue throat and
// bored nozzle, whose mixing only the core's check calculation gives.
std::vector<std::string> Verdicts(const std::filesystem::path& csv) {
  std::ifstream file(csv);
  std::vector<std::string> verdicts;
  for (std::string line; std::getline(file, line);) {
    std::vector<std::string> fields;
    std::stringstream fieldsOfLine(line);
    for (std::string field; std::getline(fieldsOfLine, field, ';');) fields.push_back(field);
    if (fields.size() < kSizeColumn) Die("short line in " + csv.string() + ": " + line);
    // Ours names the column and text a refusal is about after the window's message.
    const std::string& status = fields[kStatusColumn - 1];
    const std::string verdict =
        status == kChecksFailed ? std::string(kSized) : status.substr(0, status.find(" ("));
    verdicts.push_back(verdict + ' ' + fields[kSizeColumn - 1]);
  }
  return verdicts;
}

void CheckSameJob(const Jobs& jobs) {
  const std::vector<std::string> ours = Verdicts(jobs.Path("ours.csv"));
  const std::vector<std::string> peers = Verdicts(jobs.Path("peer.csv"));
  if (ours.size() != peers.size()) Die("the peer wrote another number of rows");
  for (std::size_t row = 0; row < ours.size(); ++row) {
    if (ours[row] != peers[row]) {
      Die("row " + std::to_string(row) + ": ours " + ours[row] + ", the peer's " + peers[row]);
    }
  }
}

std::vector<double> ThousandRowsPerSecond(const std::vector<Run>& runs) {
  constexpr double kThousand = 1000;
  std::vector<double> rates;
  for (const Run& run : runs) rates.push_back(kRowsTimed / kThousand / run.seconds);
  return rates;
}

std::filesystem::path ScratchFolder() {
  char pattern[] = "/tmp/batch-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Die("no scratch folder");
  return pattern;
}

// Four threads hold no more of the wide table's rows than one does, give or take the threads'
// own needs: held to a count, the rows would take about 150 MB at -j 4 (three batches of 512
// rows of 100 KB a thread); each sizing thread's allocator arena, with lines of 100 KB prepared
// in it, adds about 1.3 MiB.
void PrintWideTableRow(const std::string& program) {
  const std::filesystem::path folder = ScratchFolder();
  const Jobs jobs(program, "", "", folder);
  const std::filesystem::path wide = folder / "wide.csv";
  WriteWideTable(wide);
  std::vector<Run> one, four;
  for (int round = 0; round < kRounds; ++round) {
    one.push_back(jobs.Ours(wide, "out.csv", {"-j", "1"}));
    four.push_back(jobs.Ours(wide, "out.csv", {"-j", "4"}));
  }
  bench::PrintRow("Batch: peak memory, 4,000 rows of 100 KB names to CSV at -j 4 (MiB)",
                  "the same at -j 1", bench::Figures(four, &Run::peakMib, 1),
                  bench::Figures(one, &Run::peakMib, 1), {bench::Limit::RatioAtMost, 1.7});
  std::filesystem::remove_all(folder);
}

}  // namespace

// Runs `work` on the first `count` of the processors this process may use, as taskset does; false
// when it has fewer.
template <typename Work>
bool OnProcessors(unsigned count, Work work) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) Die("no affinity mask");
  if (static_cast<unsigned>(CPU_COUNT(&allowed)) < count) return false;
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (unsigned cpu = 0, taken = 0; taken < count; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &chosen);
      ++taken;
    }
  }
  if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) Die("cannot choose processors");
  work();
  if (sched_setaffinity(0, sizeof allowed, &allowed) != 0) Die("cannot restore the processors");
  return true;
}

// CSV to CSV with -j as many as the processors it runs on, against one.
void PrintScalingRows(const std::string& program) {
  const std::filesystem::path folder = ScratchFolder();
  const Jobs jobs(program, "", "", folder);
  const std::filesystem::path timed = folder / "timed.csv";
  WriteTable(timed, kRowsTimed);
  std::vector<std::vector<Run>> runs(kProcessorCounts.size());
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t at = 0; at < kProcessorCounts.size(); ++at) {
      const unsigned count = kProcessorCounts[at];
      OnProcessors(count, [&] {
        runs[at].push_back(jobs.Ours(timed, "ours.csv", {"-j", std::to_string(count)}));
      });
    }
  }
  for (std::size_t at = 1; at < kProcessorCounts.size(); ++at) {
    const std::string figure = "Batch: 100,000 rows CSV to CSV on " +
                               std::to_string(kProcessorCounts[at]) +
                               " processors, -j as many (thousand rows/s)";
    if (runs[at].empty()) {
      std::cout << figure
                << "\tthe same on 1 processor\t-\t-\t-\t-\tnot measured: fewer "
                   "processors\n";
      continue;
    }
    const bool most = at + 1 == kProcessorCounts.size();
    bench::PrintRow(
        figure, "the same on 1 processor", ThousandRowsPerSecond(runs[at]),
        ThousandRowsPerSecond(runs[0]),
        most ? bench::Target{bench::Limit::RatioAtLeast, kLeastSpeedUpOnMost} : bench::Target{},
        bench::Spread::Shown);
  }
  std::filesystem::remove_all(folder);
}

int main(int argc, char* argv[]) {
  if (argc == 3 && std::string(argv[1]) == "wide") {
    PrintWideTableRow(argv[2]);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "scaling") {
    PrintScalingRows(argv[2]);
    return 0;
  }
  if (argc < 3) {
    Die("usage: batch-bench PROGRAM FLOOR [PYTHON] | batch-bench wide PROGRAM | "
        "batch-bench scaling PROGRAM");
  }
  const std::filesystem::path folder = ScratchFolder();
  const Jobs jobs(argv[1], argv[2], argc > 3 ? argv[3] : "/usr/bin/python3", folder);

  const std::filesystem::path timed = folder / "timed.csv";
  const std::filesystem::path many = folder / "many.csv";
  WriteTable(timed, kRowsTimed);
  WriteTable(many, kManyRows);

  std::vector<Run> ourXlsx, peerXlsx, ourCsv, peerCsv, sizingFloor, workbookFloor;
  std::vector<double> checkCpu, writeCpu;
  for (int round = 0; round < kRounds; ++round) {
    ourXlsx.push_back(jobs.Ours(timed, "ours.xlsx"));
    checkCpu.push_back(CheckCpuSeconds(jobs.Path("ours.xlsx")));
    writeCpu.push_back(ourXlsx.back().cpuSeconds - checkCpu.back());
    workbookFloor.push_back(jobs.WorkbookFloor(timed));
    ourCsv.push_back(jobs.Ours(timed, "ours.csv"));
    sizingFloor.push_back(jobs.SizingFloor(timed));
    peerXlsx.push_back(jobs.Peer(timed, "peer.xlsx"));
    peerCsv.push_back(jobs.Peer(timed, "peer.csv"));
    if (round == 0) CheckSameJob(jobs);
  }

  bench::PrintRow("Batch: 100,000 rows CSV to CSV (thousand rows/s)",
                  "floor: read, size, format on all cores, no output",
                  ThousandRowsPerSecond(ourCsv), ThousandRowsPerSecond(sizingFloor),
                  {bench::Limit::RatioAtLeast, 0.8});
  bench::PrintRow("Batch: 100,000 rows CSV to xlsx (thousand rows/s)",
                  "floor: libxlsxwriter writing the same cells, read back",
                  ThousandRowsPerSecond(ourXlsx), ThousandRowsPerSecond(workbookFloor),
                  {bench::Limit::RatioAtLeast, 0.8});

  const std::string peer = "Python csv + openpyxl write_only";
  bench::PrintRow("Batch: 100,000 rows CSV to xlsx (thousand rows/s)", peer,
                  ThousandRowsPerSecond(ourXlsx), ThousandRowsPerSecond(peerXlsx));
  bench::PrintRow("Batch: 100,000 rows CSV to CSV (thousand rows/s)", peer,
                  ThousandRowsPerSecond(ourCsv), ThousandRowsPerSecond(peerCsv));
  bench::PrintRow("Batch: read-back check of the 100,000-row workbook (CPU s)",
                  "the rest of the run to xlsx", checkCpu, writeCpu,
                  {bench::Limit::RatioAtMost, 0.2});
  bench::PrintRow("Batch: peak memory, 100,000 rows to xlsx (MiB)", peer,
                  bench::Figures(ourXlsx, &Run::peakMib, 1),
                  bench::Figures(peerXlsx, &Run::peakMib, 1));

  // Against 100,000 rows, which fill the pipeline's whole pool of batches (three for each sizing
  // thread) on any machine; 10,000 rows fill 20 batches, where fifteen processors' pool holds 46.
  for (const auto& [format, output] : {std::pair{"xlsx", "ours.xlsx"}, {"CSV", "ours.csv"}}) {
    const Run small = jobs.Ours(timed, output);
    const Run large = jobs.Ours(many, output);
    bench::PrintRow(std::string("Batch: peak memory, 1,000,000 rows to ") + format + " (MiB)",
                    "ours at 100,000 rows", {large.peakMib}, {small.peakMib},
                    {bench::Limit::RatioAtMost, 1.2});
  }
  std::filesystem::remove_all(folder);
}
