// Select as the user presses it in the real window (on Qt's offscreen platform): a click on the
// button, the six texts read and parsed, the sizing, the figures written, the nine lines put into
// the result box and the window repainted. Its floor is the same arithmetic on ready numbers, with
// no text read or written at all. The two are timed in turns, many times over.
//
// Needs a locale with a decimal comma (the default texts are written for one). Prints two rows
// (see bench_row.h).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "bench_row.h"
#include "main/form1.h"
#include "sizing/arithmetic.h"
#include "sizing/units.h"

namespace {

using Clock = std::chrono::steady_clock;
using sizing::Number;

constexpr int kSamples = 1001;
// The arithmetic alone takes less time than reading the clock, so it is timed in batches.
constexpr int kFloorBatch = 1000;
constexpr double kMicrosecondsPerSecond = 1e6;

// "Бар", "Бар", "Гкал/час", "м в.стб.": with the default texts, the first worked example.
constexpr std::array<std::pair<const char*, int>, 4> kFirstExampleUnits{{
    {"cbInPressureUnits", 1},
    {"cbOutPressureUnits", 1},
    {"cbHeatLoadUnits", 2},
    {"cbPressureDropUnits", 1},
}};

// The first worked example's figures as the sizing holds them once the texts are read.
struct ReadyNumbers {
  Number inPressure = 4;
  Number outPressure = 3.8L;
  Number temprHigh = 115;
  Number temprLow = 70;
  Number heatLoad = 0.08L;
  Number pressureDrop = 1;
};

// The sizing's formulas, checked operations and tables on the numbers above: what Select would
// cost if the window handed over numbers and took back numbers.
int SizeFromReadyNumbers(const ReadyNumbers& in) {
  using namespace sizing::checked;
  constexpr Number kMixed = 95;
  const Number heatLoad = Multiply(in.heatLoad, sizing::HeatLoadFactors[2].gcalPerHourPerUnit);
  const Number flow = Divide(Multiply(heatLoad, 1000), Subtract(in.temprHigh, in.temprLow));
  const Number mixing = Divide(Subtract(in.temprHigh, kMixed), Subtract(kMixed, in.temprLow));
  const Number metres = sizing::PressureFactors[1].metresOfWaterPerUnit;
  const Number head = Subtract(Multiply(in.inPressure, metres), Multiply(in.outPressure, metres));
  if (!Less(0, head)) return -1;
  const Number throat = Multiply(
      8.5L,
      SquareRoot(Multiply(Multiply(Add(mixing, 1), flow), SquareRoot(Divide(1, in.pressureDrop)))));
  const Number nozzle = Multiply(9.6L, SquareRoot(Divide(flow, SquareRoot(head))));
  benchmark::DoNotOptimize(nozzle);
  int fitting = 0;
  for (const sizing::TElevator& size : sizing::SizeCatalogue) {
    if (Less(throat, size.Throat)) break;
    ++fitting;
  }
  return fitting;
}

[[noreturn]] void Die(const char* message) {
  std::cerr << "select-bench: " << message << '\n';
  std::exit(2);
}

class SelectPresser {
 public:
  SelectPresser() {
    form_.show();
    for (const auto& [name, position] : kFirstExampleUnits)
      form_.findChild<QComboBox*>(QString::fromLatin1(name))->setCurrentIndex(position);
    select_ = form_.findChild<QPushButton*>(QStringLiteral("btnChoice"));
    result_ = form_.findChild<QPlainTextEdit*>(QStringLiteral("memoResult"));
  }

  double SecondsPerPress() {
    const Clock::time_point start = Clock::now();
    QTest::mouseClick(select_, Qt::LeftButton);
    QApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  bool ShowsNineLines() const { return result_->blockCount() == sizing::kResultLineCount; }

 private:
  mainwindow::TForm1 form_;
  QPushButton* select_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
};

double SecondsPerFloorRun(const ReadyNumbers& numbers) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kFloorBatch; ++i) {
    ReadyNumbers input = numbers;
    benchmark::DoNotOptimize(input);
    benchmark::DoNotOptimize(SizeFromReadyNumbers(input));
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / kFloorBatch;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // A refusal would open a modal box and wait for a user who is not there.
  if (QLocale::system().decimalPoint() != QStringLiteral(",")) Die("needs a decimal comma locale");

  SelectPresser presser;
  const ReadyNumbers numbers;
  std::vector<double> presses;
  std::vector<double> floors;
  for (int sample = 0; sample < kSamples; ++sample) {
    presses.push_back(presser.SecondsPerPress() * kMicrosecondsPerSecond);
    floors.push_back(SecondsPerFloorRun(numbers) * kMicrosecondsPerSecond);
  }
  if (!presser.ShowsNineLines()) Die("Select did not show the nine lines");
  if (SizeFromReadyNumbers(numbers) != 1) Die("the floor did not pick the first size");

  bench::PrintRow("Select: one press (µs)", "same arithmetic on ready numbers", presses, floors,
                  {bench::Limit::OursAtMost, 1000});
}
