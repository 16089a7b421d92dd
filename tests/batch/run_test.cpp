// The run's top: whatever is thrown through it, the system's failures and the program's own alike,
// ends the run with a message and exit status 1, and leaves no file behind.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "batch/options.h"
#include "batch/processors.h"
#include "batch/run.h"
#include "saving/safe_file.h"

namespace {

namespace fs = std::filesystem;

// The thrower runs inside the replaced rename, so its exception starts where the output is named
// and has to pass up through RunBatch. The message is all that the run may write to stderr, its
// line end included.
struct ThrownCase {
  const char* name;
  std::function<void()> thrower;
  const char* message;
};

class ThrownTest : public testing::TestWithParam<ThrownCase> {
 protected:
  // mkdtemp writes the folder's real name over the XXXXXX, so the pattern has to be a writable
  // string. The ofstream is a temporary, closed at the end of its statement, so the input is
  // complete before a run opens it.
  ThrownTest() {
    std::string pattern = (fs::temp_directory_path() / "batch-run-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    std::ofstream(folder_ / "in.csv")
        << "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance\n"
           "Дом 2;6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5\n";
  }
  ~ThrownTest() override { fs::remove_all(folder_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    return names;
  }

  fs::path folder_;
};

// Thrown where the finished file is given its name, the last moment anything can go wrong.
TEST_P(ThrownTest, EndsTheRunWithAMessageAndNothingLeft) {
  for (const char* name : {"out.csv", "out.xlsx"}) {
    SCOPED_TRACE(name);
    saving::FileCalls calls = saving::FileCalls::System();
    calls.renameNoReplace = [](int, const char*, int, const char*) -> int {
      GetParam().thrower();
      return 0;
    };
    calls.linkUnnamed = [](int, int, const char*) -> int {
      GetParam().thrower();
      return 0;
    };
    saving::FileCalls::SetInstance(&calls);
    batch::Options options;
    options.input = folder_ / "in.csv";
    options.output = folder_ / name;
    options.format = fs::path(name).extension() == ".xlsx" ? batch::OutputFormat::Xlsx
                                                           : batch::OutputFormat::Csv;
    options.workers = 2;
    testing::internal::CaptureStderr();
    const int status = batch::RunBatch(options);
    const std::string message = testing::internal::GetCapturedStderr();
    saving::FileCalls::SetInstance(nullptr);

    EXPECT_EQ(status, batch::kInputOrOutputError);
    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(Files(), std::vector<std::string>{"in.csv"});
  }
}

// std::bad_alloc is itself a std::exception, so its own message shows that it is told apart from
// the general case. The int has no what(), so its message names no cause.
INSTANTIATE_TEST_SUITE_P(
    Batch, ThrownTest,
    testing::Values(
        ThrownCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                   "elevator-sizer-batch: out of memory\n"},
        ThrownCase{"StandardException", [] { throw std::logic_error("a fault of the program"); },
                   "elevator-sizer-batch: unexpected failure: a fault of the program\n"},
        ThrownCase{"AnythingElse", [] { throw 26; }, "elevator-sizer-batch: unexpected failure\n"}),
    [](const testing::TestParamInfo<ThrownCase>& info) { return std::string(info.param.name); });

// A cgroup's quota as its cpu.max (or cgroup v1's two files, joined so) gives it: a part of a
// processor counts as one, and no quota or an unreadable one leaves the processors as they are.
TEST(ProcessorsOfQuota, RoundsUpAndReadsNoQuotaAsNone) {
  const struct {
    const char* cpuMax;
    std::optional<unsigned> processors;
  } cases[] = {{"200000 100000", 2U},        {"150000 100000", 2U},
               {"50000 100000", 1U},         {"1 100000", 1U},
               {"max 100000", std::nullopt}, {"-1 100000", std::nullopt},
               {"100000 0", std::nullopt},   {"", std::nullopt}};
  for (const auto& quota : cases) {
    EXPECT_EQ(batch::ProcessorsOfQuota(quota.cpuMax), quota.processors) << quota.cpuMax;
  }
}

}  // namespace
