// The sizing core alone: reading the six texts, sizing and writing the nine lines, per worked
// example, with the window replaced by an in-memory one that costs next to nothing.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/number.h"
#include "sizing/sizing.h"

namespace {

using sizing::Edit;
using sizing::UnitList;

struct Case {
  std::string_view name;
  std::array<std::string_view, 6> texts;  // in the order of Edit
  std::array<int, 4> positions;           // in the order of UnitList
};

// The worked examples of the sizing, under a comma/space locale.
constexpr std::array<Case, 4> kCases{{
    {"defaults", {"4", "3,8", "115", "70", "0,08", "1"}, {1, 1, 2, 1}},
    {"defaults-MW", {"4", "3,8", "115", "70", "0,08", "1"}, {1, 1, 1, 1}},
    {"MPa", {"0,4", "0,38", "150", "70", "0,5", "1"}, {2, 2, 2, 1}},
    {"kgf-cm2", {"6", "4", "130", "70", "1", "1,5"}, {3, 3, 2, 1}},
}};

class MemoryWindow final : public sizing::SizingHost {
 public:
  explicit MemoryWindow(const Case& example) : example_(example) {
    lines_.reserve(sizing::kResultLineCount);
  }

  std::string EditText(Edit edit) const override {
    return std::string(example_.texts[static_cast<std::size_t>(edit)]);
  }
  int UnitPosition(UnitList list) const override {
    return example_.positions[static_cast<std::size_t>(list)];
  }
  sizing::Separators NumberSeparators() const override { return {}; }
  void ClearResult() override { lines_.clear(); }
  void AppendResultLine(std::string_view line) override { lines_.emplace_back(line); }
  void ShowError(std::string_view) override {}

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  const Case& example_;
  std::vector<std::string> lines_;
};

void RunExample(benchmark::State& timer, const Case& example) {
  MemoryWindow window(example);
  sizing::SizingState state;
  for (auto _ : timer) {
    sizing::RunSizing(window, state);
    benchmark::DoNotOptimize(window.Lines().data());
    benchmark::ClobberMemory();
  }
  if (state.SizeIndex < 0) timer.SkipWithError("the example did not run to its end");
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& example : kCases) {
    benchmark::RegisterBenchmark(("RunSizing/" + std::string(example.name)).c_str(), RunExample,
                                 example);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
