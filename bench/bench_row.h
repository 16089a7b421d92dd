#pragma once

// The rows the side-by-side benchmarks give scripts/bench's table, one per line, fields separated
// by tabs: figure, what it is compared with, our median, its median, the ratio, the target, the
// verdict.

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One member of every run, times a scale that turns it into the row's unit.
template <class Run>
std::vector<double> Figures(const std::vector<Run>& runs, double Run::*member, double scale) {
  std::vector<double> figures;
  figures.reserve(runs.size());
  for (const Run& run : runs) figures.push_back(run.*member * scale);
  return figures;
}

enum class Limit { NoTarget, RatioAtMost, RatioAtLeast, OursAtMost };

struct Target {
  Limit limit = Limit::NoTarget;
  double value = 0;
};

// Ours over theirs for runs made side by side: a change in the machine's speed between two pairs
// moves both halves of a pair alike, and the median of the ratios does not follow it.
inline std::vector<double> Ratios(const std::vector<double>& ours,
                                  const std::vector<double>& theirs) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
    ratios.push_back(ours[i] / theirs[i]);
  return ratios;
}

inline double MedianRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
  return Median(Ratios(ours, theirs));
}

// Whether a row's ratio comes with the lowest and the highest of the pairs' ratios, for figures a
// busy machine scatters.
enum class Spread { Hidden, Shown };

inline std::string Describe(const Target& target) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  switch (target.limit) {
    case Limit::RatioAtMost:
      text << "ratio <= " << target.value;
      return text.str();
    case Limit::RatioAtLeast:
      text << "ratio >= " << target.value;
      return text.str();
    case Limit::OursAtMost:
      text << "ours <= " << target.value;
      return text.str();
    case Limit::NoTarget:
      break;
  }
  return "-";
}

inline bool Met(const Target& target, double ours, double ratio) {
  switch (target.limit) {
    case Limit::RatioAtMost:
      return ratio <= target.value;
    case Limit::RatioAtLeast:
      return ratio >= target.value;
    case Limit::OursAtMost:
      return ours <= target.value;
    case Limit::NoTarget:
      break;
  }
  return true;
}

inline std::string_view Verdict(const Target& target, double ours, double ratio) {
  if (target.limit == Limit::NoTarget) return "-";
  return Met(target, ours, ratio) ? "met" : "MISSED";
}

// The table is read by a script: numbers with a decimal point whatever the user's locale. Returns
// whether the row met its target.
inline bool PrintRow(std::string_view figure, std::string_view against,
                     const std::vector<double>& ours, const std::vector<double>& theirs,
                     const Target& target = {}, Spread spread = Spread::Hidden) {
  const double ourMedian = Median(ours);
  const std::vector<double> ratios = Ratios(ours, theirs);
  const double ratio = Median(ratios);
  std::ostringstream row;
  row.imbue(std::locale::classic());
  row << std::setprecision(3) << figure << '\t' << against << '\t' << ourMedian << '\t'
      << Median(theirs) << '\t' << ratio;
  if (spread == Spread::Shown && !ratios.empty()) {
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    row << " (" << *lowest << "–" << *highest << ")";
  }
  row << '\t' << Describe(target) << '\t' << Verdict(target, ourMedian, ratio) << '\n';
  std::cout << row.str() << std::flush;
  return Met(target, ourMedian, ratio);
}

}  // namespace bench
