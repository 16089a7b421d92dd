// Select as the user presses it in the real window (on Qt's offscreen platform): a click on the
// button, the six texts read and parsed, the sizing, the figures written, the nine lines put into
// the result box and the window repainted. Its floor is the sizing itself on the same texts, with
// no window around it. The two are timed in turns, many times over.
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
#include "first_worked_example.h"
#include "main/form1.h"
#include "sizing/sizing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSamples = 1001;
// The sizing alone takes little more time than reading the clock, so it is timed in batches.
constexpr int kFloorBatch = 1000;
constexpr double kMicrosecondsPerSecond = 1e6;

constexpr std::array<const char*, 4> kUnitLists{"cbInPressureUnits", "cbOutPressureUnits",
                                                "cbHeatLoadUnits", "cbPressureDropUnits"};

[[noreturn]] void Die(const char* message) {
  std::cerr << "select-bench: " << message << '\n';
  std::exit(2);
}

class SelectPresser {
 public:
  SelectPresser() {
    form_.show();
    for (std::size_t list = 0; list < kUnitLists.size(); ++list) {
      form_.findChild<QComboBox*>(QString::fromLatin1(kUnitLists[list]))
          ->setCurrentIndex(first_example::kUnitPositions[list]);
    }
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

double SecondsPerFloorRun(const sizing::SizingInputs& inputs) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kFloorBatch; ++i) {
    benchmark::DoNotOptimize(sizing::SizeElevator(inputs));
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / kFloorBatch;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // A refusal would open a modal box and wait for a user who is not there.
  if (QLocale::system().decimalPoint() != QStringLiteral(",")) Die("needs a decimal comma locale");

  SelectPresser presser;
  const sizing::SizingInputs inputs = first_example::Inputs();
  std::vector<double> presses;
  std::vector<double> floors;
  for (int sample = 0; sample < kSamples; ++sample) {
    presses.push_back(presser.SecondsPerPress() * kMicrosecondsPerSecond);
    floors.push_back(SecondsPerFloorRun(inputs) * kMicrosecondsPerSecond);
  }
  if (!presser.ShowsNineLines()) Die("Select did not show the nine lines");
  if (sizing::SizeElevator(inputs).fittingSizes != 1) Die("the floor did not pick the first size");

  bench::PrintRow("Select: one press (µs)", "the sizing alone on the same texts", presses, floors,
                  {bench::Limit::OursAtMost, 1000});
}
