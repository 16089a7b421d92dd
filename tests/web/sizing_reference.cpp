#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "sizing/sizing.h"
#include "sizing/units.h"

// The native core's answers for the page's differential test. Each line of standard input is one
// case: the texts in the order of sizing::InputName (those left off are empty), the four unit
// positions in the order of
// sizing::UnitList as the window's lists number them, then the decimal and the thousands separator
// as code points, all separated by tabs. Each line of output is the outcome, written as the test's
// page side writes it: the stop (the number of its sizing::Stop), the message, the size index, the
// lines, the required head, the warnings, the sizes near the throat, the verdict size's line and
// the note of what to install ("-" for none), separated by the unit separator, with lists joined by
// the record separator.
namespace {

constexpr char kField = '\x1f';
constexpr char kItem = '\x1e';

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += kItem;
    joined += items[i];
  }
  return joined;
}

// Each size near the throat, a star on the one to install, its lines and then its checks, as the
// page side writes them.
std::string Candidates(const sizing::SizingOutcome& outcome) {
  std::vector<std::string> items;
  for (const sizing::InstalledElevator& candidate : outcome.candidates) {
    items.push_back(std::string(candidate.size) + (&candidate == outcome.Installed() ? "*" : ""));
    items.insert(items.end(), candidate.lines.begin(), candidate.lines.end());
    items.insert(items.end(), candidate.warnings.begin(), candidate.warnings.end());
  }
  return Joined(items);
}

}  // namespace

int main() {
  for (std::string line; std::getline(std::cin, line);) {
    const std::vector<std::string> fields = Fields(line);
    constexpr std::size_t kOthers = sizing::kUnitListCount + 2;
    if (fields.size() < kOthers || fields.size() > sizing::kInputCount + kOthers) {
      std::cerr << "sizing-reference: a case needs its texts, units and separators: " << line
                << '\n';
      return 2;
    }
    const std::size_t textCount = fields.size() - kOthers;
    sizing::SizingInputs inputs;
    for (std::size_t edit = 0; edit < textCount; ++edit) inputs.texts[edit] = fields[edit];
    for (std::size_t list = 0; list < sizing::kUnitListCount; ++list) {
      inputs.units[list] =
          sizing::UnitAt(static_cast<sizing::UnitList>(list), std::stoi(fields[textCount + list]),
                         sizing::Offer::WindowLists);
    }
    inputs.separators.decimal = static_cast<char32_t>(std::stoul(fields[textCount + 4]));
    inputs.separators.thousands = static_cast<char32_t>(std::stoul(fields[textCount + 5]));
    const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
    std::cout << static_cast<int>(outcome.stop) << kField << outcome.stopMessage << kField
              << outcome.fittingSizes << kField << Joined(outcome.lines) << kField
              << (outcome.requiredHead
                      ? sizing::FormatFixed2(*outcome.requiredHead, inputs.separators)
                      : std::string("-"))
              << kField << Joined(outcome.warnings) << kField << Candidates(outcome) << kField
              << outcome.verdictSizeLine.value_or("-") << kField
              << outcome.installNote.value_or("-") << '\n';
  }
  return 0;
}
