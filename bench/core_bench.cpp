// The sizing core alone: reading the six texts, sizing, writing the nine lines and checking the
// design, per worked example, with no window at all.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/number.h"
#include "sizing/sizing.h"

namespace {

constexpr sizing::Unit kBar = sizing::Unit::Bar;
constexpr sizing::Unit kMegapascal = sizing::Unit::Megapascal;
constexpr sizing::Unit kKgf = sizing::Unit::KgfPerSquareCentimetre;
constexpr sizing::Unit kMegawatt = sizing::Unit::Megawatt;
constexpr sizing::Unit kGcal = sizing::Unit::GigacaloriePerHour;
constexpr sizing::Unit kMetre = sizing::Unit::MetreOfWater;

struct Case {
  std::string_view name;
  std::array<std::string_view, 6> texts;  // in the order of InputName
  std::array<sizing::Unit, 4> units;      // in the order of UnitList
};

// The worked examples of the sizing, under a comma/space locale.
constexpr std::array<Case, 4> kCases{{
    {"defaults", {"4", "3,8", "115", "70", "0,08", "1"}, {kBar, kBar, kGcal, kMetre}},
    {"defaults-MW", {"4", "3,8", "115", "70", "0,08", "1"}, {kBar, kBar, kMegawatt, kMetre}},
    {"MPa", {"0,4", "0,38", "150", "70", "0,5", "1"}, {kMegapascal, kMegapascal, kGcal, kMetre}},
    {"kgf-cm2", {"6", "4", "130", "70", "1", "1,5"}, {kKgf, kKgf, kGcal, kMetre}},
}};

sizing::SizingInputs InputsOf(const Case& example) {
  sizing::SizingInputs inputs;
  for (std::size_t edit = 0; edit < example.texts.size(); ++edit)
    inputs.texts[edit] = example.texts[edit];
  inputs.units = example.units;
  return inputs;
}

void RunExample(benchmark::State& timer, const Case& example) {
  const sizing::SizingInputs inputs = InputsOf(example);
  std::int32_t fittingSizes = -1;
  for (auto _ : timer) {
    const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
    benchmark::DoNotOptimize(outcome.lines.data());
    fittingSizes = outcome.fittingSizes;
  }
  if (fittingSizes < 0) timer.SkipWithError("the example did not run to its end");
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& example : kCases) {
    benchmark::RegisterBenchmark(("SizeElevator/" + std::string(example.name)).c_str(), RunExample,
                                 example);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
