#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "report/report.h"
#include "sizing/units.h"

namespace report_test {

// The window as the report sees it: edits and units as a test sets them, the result box as
// the sizing fills it, and every message box the sizing shows.
class FakeReportHost : public report::ReportHost {
 public:
  std::map<sizing::InputName, std::string> edits{
      {sizing::InputName::InPressure, "4"},  {sizing::InputName::OutPressure, "3,8"},
      {sizing::InputName::TemprHigh, "115"}, {sizing::InputName::TemprLow, "70"},
      {sizing::InputName::HeatLoad, "0,08"}, {sizing::InputName::PressureDrop, "1"},
  };
  std::map<sizing::UnitList, sizing::Unit> units{
      {sizing::UnitList::InPressure, sizing::Unit::None},
      {sizing::UnitList::OutPressure, sizing::Unit::None},
      {sizing::UnitList::HeatLoad, sizing::Unit::None},
      {sizing::UnitList::PressureDrop, sizing::Unit::None},
  };
  std::vector<std::string> lines;
  std::vector<std::string> shownErrors;
  std::vector<sizing::SizingOutcome> shownOutcomes;
  // Runs while a message box is open, to look at the world at that moment.
  std::function<void()> whileBoxIsOpen;

  sizing::SizingInputs Inputs() const override {
    sizing::SizingInputs inputs;
    for (const auto& [edit, text] : edits) inputs.texts[static_cast<std::size_t>(edit)] = text;
    for (const auto& [list, unit] : units) inputs.units[static_cast<std::size_t>(list)] = unit;
    inputs.separators = {U',', U' '};
    return inputs;
  }
  void ClearResult() override { lines.clear(); }
  void AppendResultLine(std::string_view line) override { lines.emplace_back(line); }
  void ShowError(std::string_view message) override {
    shownErrors.emplace_back(message);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }
  void ShowSizingOutcome(const sizing::SizingOutcome& outcome) override {
    shownOutcomes.push_back(outcome);
  }
  std::string UnitText(sizing::UnitList list) const override {
    return std::string(sizing::UnitName(list, units.at(list)));
  }
};

}  // namespace report_test
