// Prints the outcome of the whole sizing on deterministic random cases, one line each: the result
// lines, how the run stopped and with which message, the size, the design warnings, every size
// near the throat with its lines (the orifice's among them) and checks, the one to install and the
// lines that say why. Built with each implementation of Number, the two listings must be the same.
//
// Usage: sizing-outcomes [cases] [seed]

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "sizing/sizing.h"

namespace {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // Not a standard distribution, whose results differ between standard libraries: the cases must
  // be the same wherever the program is built.
  int Between(int low, int high) {
    return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool OneIn(int n) { return Between(1, n) == 1; }

  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Between(0, 9));
    return digits;
  }

 private:
  std::mt19937_64 engine_;
};

// A figure as an engineer types it, with up to three decimals, around a typical magnitude.
std::string Typed(Random& random, int low, int high) {
  std::string text = std::to_string(random.Between(low, high));
  if (random.OneIn(2)) text += "," + random.Digits(random.Between(1, 3));
  return text;
}

// Texts that reach the edges of the format: huge and tiny exponents, long digit strings, words.
// Each draw is a statement of its own, so that every compiler draws in the same order.
std::string Extreme(Random& random) {
  std::string text;
  switch (random.Between(0, 5)) {
    case 0:
      text = random.Digits(random.Between(1, 25));
      return text + "e" + std::to_string(random.Between(4890, 4960));
    case 1:
      text = random.OneIn(2) ? "1," : "1";
      text += random.Digits(random.Between(0, 30));
      return text + "e-" + std::to_string(random.Between(4900, 4970));
    case 2:
      return random.OneIn(2) ? "Inf" : "Nan";
    case 3:
      return "-" + Typed(random, 0, 100);
    case 4:
      return "0";
    default:
      text = random.Digits(random.Between(1, 40));
      return text + "," + random.Digits(random.Between(1, 40));
  }
}

std::string Figure(Random& random, int low, int high) {
  return random.OneIn(12) ? Extreme(random) : Typed(random, low, high);
}

using sizing::Unit;

// The units of each input, in the order of sizing::UnitList.
const std::array<std::vector<Unit>, sizing::kUnitListCount> kUnitsOf{{
    {Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre, Unit::Kilopascal},
    {Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre, Unit::Kilopascal},
    {Unit::Megawatt, Unit::GigacaloriePerHour, Unit::Kilowatt},
    {Unit::MetreOfWater},
}};
const std::vector<Unit> kAnyUnit{Unit::None, Unit::Bar, Unit::Megawatt, Unit::MetreOfWater};

Unit Pick(Random& random, const std::vector<Unit>& units) {
  return units[static_cast<std::size_t>(random.Between(0, static_cast<int>(units.size()) - 1))];
}

sizing::SizingInputs RandomInputs(Random& random) {
  using sizing::InputName;
  sizing::SizingInputs inputs;
  const auto set = [&inputs](InputName edit, std::string text) {
    inputs.texts[static_cast<std::size_t>(edit)] = std::move(text);
  };
  set(InputName::InPressure, Figure(random, 0, 20));
  set(InputName::OutPressure, Figure(random, 0, 20));
  set(InputName::HeatLoad, Figure(random, 0, 5));
  set(InputName::PressureDrop, Figure(random, 0, 3));
  if (random.OneIn(4)) {
    // Decimal ties of the mixing coefficient, such as (107,53 − 95)/(95 − 93) = 6,265.
    const std::string degrees = std::to_string(random.Between(95, 150));
    set(InputName::TemprHigh, degrees + "," + random.Digits(2));
    set(InputName::TemprLow, std::to_string(random.Between(85, 94)));
  } else {
    set(InputName::TemprHigh, Figure(random, 90, 160));
    set(InputName::TemprLow, Figure(random, 0, 96));
  }
  // Now and then a design mixed-water temperature, the building's height and a reserve on mixing,
  // some of it past their edges.
  if (random.OneIn(4)) set(InputName::MixedTemperature, Figure(random, 60, 110));
  if (random.OneIn(3)) set(InputName::BuildingHeight, Figure(random, 0, 80));
  if (random.OneIn(3)) {
    const std::string hundredths = random.Digits(random.Between(1, 3));
    set(InputName::MixingReserve, "1," + hundredths);
  }
  // Mostly units of the input's own quantity; now and then none, or one of another quantity.
  for (std::size_t list = 0; list < sizing::kUnitListCount; ++list) {
    inputs.units[list] = random.OneIn(20) ? Pick(random, kAnyUnit) : Pick(random, kUnitsOf[list]);
  }
  return inputs;
}

void Print(std::size_t index, const sizing::SizingOutcome& outcome) {
  std::string line = std::to_string(index) + " size " + std::to_string(outcome.fittingSizes) +
                     " stop " + std::to_string(static_cast<int>(outcome.stop)) + " " +
                     outcome.stopMessage;
  for (const std::string& text : outcome.lines) line += " | " + text;
  for (const std::string& warning : outcome.warnings) line += " ! " + warning;
  for (const sizing::InstalledElevator& candidate : outcome.candidates) {
    line += " # " + std::string(candidate.size) + (&candidate == outcome.Installed() ? "*" : "");
    for (const std::string& text : candidate.lines) line += " @ " + text;
    for (const std::string& warning : candidate.warnings) line += " ? " + warning;
  }
  for (const auto& note : {outcome.verdictSizeLine, outcome.installNote}) {
    if (note) line += " ~ " + *note;
  }
  std::puts(line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const long cases = argc > 1 ? std::atol(argv[1]) : 100'000;
  Random random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261215);
  for (long i = 0; i < cases; ++i) {
    Print(static_cast<std::size_t>(i), sizing::SizeElevator(RandomInputs(random)));
  }
}
