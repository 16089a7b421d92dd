/*
 * Runs RunSizing against fake hosts to check what reaches the window, in which order, and what the
 * shared SizingState keeps after a stopped run. The fixture helpers first complete a run with the
 * default inputs, then change the inputs and run again with the same state, so earlier lines and
 * figures are there to be cleared or kept. FakeHost collects the output. RecordingHost takes its
 * inputs from a FakeHost and logs each output call as text, so comparing one vector checks the
 * whole sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "first_worked_example.h"
#include "reference_numbers.h"
#include "regional_settings.h"
#include "sizing/sizing.h"

namespace {

using sizing::InputName;
using sizing::Separators;
using sizing::SizingState;
using sizing::UnitList;
using sizing_test::kCommaSpace;
using sizing_test::kPointComma;

using namespace sizing_test;  // units and expected texts

// A window reduced to what the sizing touches, starting with the window's default inputs.
class FakeHost final : public sizing::SizingHost {
 public:
  sizing::SizingInputs inputs = first_example::Inputs();
  std::vector<std::string> lines;
  std::vector<std::string> errors;

  sizing::SizingInputs Inputs() const override { return inputs; }
  // Leaves `errors` alone, so that list grows over the runs of a test and can show that a later
  // run raised no new box.
  void ClearResult() override { lines.clear(); }
  void AppendResultLine(std::string_view line) override { lines.emplace_back(line); }
  void ShowError(std::string_view message) override { errors.emplace_back(message); }
};

// What a row changes in the default inputs.
struct Inputs {
  std::vector<std::pair<InputName, std::string_view>> texts = {};
  std::vector<std::pair<UnitList, sizing::Unit>> units = {};
  Separators separators = kCommaSpace;
};

void Apply(const Inputs& inputs, FakeHost& host) {
  for (const auto& [edit, text] : inputs.texts)
    host.inputs.texts[static_cast<std::size_t>(edit)] = text;
  for (const auto& [list, unit] : inputs.units)
    host.inputs.units[static_cast<std::size_t>(list)] = unit;
  // Assigned on each call: a row that names no separators puts the host back to kCommaSpace, while
  // texts and units that are not listed stay as they are.
  host.inputs.separators = inputs.separators;
}

// Every table starts from a complete run, so a refusal must also clear its lines and its size.
class RunSizingAfterCompleteRun {
 protected:
  void RunWith(const Inputs& inputs) {
    sizing::RunSizing(host, state);
    // Guards the premise of the comparison: without a completed first run, `previous` would hold
    // no computed figures to compare with.
    ASSERT_EQ(state.SizeIndex, 1) << "the default inputs no longer size";
    // Must be taken between the two runs, since the second one writes into the same `state`.
    previous = state;
    Apply(inputs, host);
    sizing::RunSizing(host, state);
  }

  FakeHost host;
  SizingState state;
  SizingState previous;
};

// The order in which a run touches its host, as a user would see it.
class RecordingHost final : public sizing::SizingHost {
 public:
  explicit RecordingHost(FakeHost& inputs, const SizingState& state)
      : inputs(inputs), state(state) {}

  std::vector<std::string> events;

  sizing::SizingInputs Inputs() const override { return inputs.Inputs(); }
  void ClearResult() override { events.emplace_back("clear"); }
  void AppendResultLine(std::string_view line) override {
    events.push_back("line " + std::string(line));
  }
  void ShowError(std::string_view message) override {
    events.push_back("box " + std::string(message) + " size " + std::to_string(state.SizeIndex));
  }

 private:
  const FakeHost& inputs;
  // A reference, so an event shows the size index as it stands when the box opens, not when the
  // host was built. The state must outlive this host.
  const SizingState& state;
};

class RunSizingOrder : public RunSizingAfterCompleteRun, public testing::Test {
 protected:
  std::vector<std::string> EventsOfRun(const Inputs& changes) {
    sizing::RunSizing(host, state);  // a complete run first, so the next one has lines to clear
    Apply(changes, host);
    RecordingHost recording(host, state);
    // A refusal arrives through ShowError, but an arithmetic fault leaves RunSizing as an
    // exception. Catching it here turns it into one more event, placed after the lines already
    // shown.
    try {
      sizing::RunSizing(recording, state);
    } catch (const sizing::FloatingPointError& fault) {
      recording.events.push_back("fault " + std::string(fault.what()) + " size " +
                                 std::to_string(state.SizeIndex));
    }
    return recording.events;
  }
};

TEST_F(RunSizingOrder, ClearsThenShowsTheLinesBeforeTheRefusalBox) {
  EXPECT_EQ(EventsOfRun({{{InputName::OutPressure, "4"}}}),
            (std::vector<std::string>{
                "clear",
                "line Расход сетевой воды на отопление = 1,78 т/час",
                "line Расчетный коэффициент смешения = 0,80",
                "line Располагаемый перепад на вводе = 0,00 м",
                "box Неправильное давление size -1",
            }));
}

TEST_F(RunSizingOrder, RaisesAFaultAfterTheLinesComputedBeforeIt) {
  // The flow, 80 divided by about 1e4932, prints as 0,00. The mixing coefficient then divides
  // about 1e4932 by 95 - 94.9999 = 0.0001, and 1e4936 is beyond the extended limit of about
  // 1.19e4932.
  EXPECT_EQ(EventsOfRun({{{InputName::TemprHigh, "1e4932"}, {InputName::TemprLow, "94,9999"}}}),
            (std::vector<std::string>{
                "clear",
                "line Расход сетевой воды на отопление = 0,00 т/час",
                "fault Floating point overflow size -1",
            }));
}

TEST_F(RunSizingOrder, ARefusalOfTheUnitsClearsTheEarlierLines) {
  EXPECT_EQ(EventsOfRun({{}, {{UnitList::HeatLoad, kNoUnit}}}),
            (std::vector<std::string>{"clear",
                                      "box " + std::string(message::kHeatLoadUnit) + " size -1"}));
}

TEST_F(RunSizingOrder, ReturnsTheOutcomeOfACompleteRun) {
  const sizing::SizingOutcome outcome = sizing::RunSizing(host, state);
  EXPECT_EQ(host.lines, outcome.lines);
  EXPECT_EQ(state.SizeIndex, outcome.fittingSizes);
  EXPECT_EQ(state.ThroatDiameter, outcome.figures.ThroatDiameter);
}

class RunSizingState : public RunSizingAfterCompleteRun, public testing::Test {};

TEST_F(RunSizingState, ConversionRefusalStoresOnlyTheTextsBeforeTheFaultyOne) {
  // Listed in parsing order: resistance, load, supply, return, outlet, inlet. The x at the return
  // ends the parsing, so the 9 and the 10 are never stored although they are valid numbers.
  RunWith({{{InputName::PressureDrop, "2"},
            {InputName::HeatLoad, "0,5"},
            {InputName::TemprHigh, "130"},
            {InputName::TemprLow, "x"},
            {InputName::OutPressure, "9"},
            {InputName::InPressure, "10"}},
           {{UnitList::HeatLoad, kMegawatt}}});
  ASSERT_EQ(host.errors, std::vector<std::string>{std::string(message::kNotANumber)});
  EXPECT_EQ(state.PressureDrop, 2);
  // The megawatt factor 0.859845 would have turned 0.5 into about 0.43; the refusal comes before
  // that conversion.
  EXPECT_EQ(state.HeatLoad, sizing_test::NearestExtended("0.5")) << "stored as typed";
  EXPECT_EQ(state.TemprHigh, 130);
  EXPECT_EQ(state.TemprLow, previous.TemprLow);
  EXPECT_EQ(state.OutPressure, previous.OutPressure);
  EXPECT_EQ(state.InPressure, previous.InPressure);
  EXPECT_EQ(state.WaterFlow, previous.WaterFlow);
}

TEST_F(RunSizingState, TemperatureRefusalKeepsTheComputedFigures) {
  RunWith(
      {{{InputName::TemprLow, "95"}, {InputName::InPressure, "5"}, {InputName::OutPressure, "2"}}});
  ASSERT_EQ(host.errors, std::vector<std::string>{std::string(message::kTemperature)});
  EXPECT_EQ(state.InPressure, 5) << "parsed, not yet converted";
  EXPECT_EQ(state.OutPressure, 2) << "parsed, not yet converted";
  EXPECT_EQ(state.AvailableHead, previous.AvailableHead);
  EXPECT_EQ(state.WaterFlow, previous.WaterFlow);
  EXPECT_EQ(state.MixingCoefficient, previous.MixingCoefficient);
  EXPECT_EQ(state.ThroatDiameter, previous.ThroatDiameter);
  EXPECT_EQ(state.NozzleDiameter, previous.NozzleDiameter);
}

TEST_F(RunSizingState, PressureRefusalKeepsTheDiameters) {
  RunWith({{{InputName::HeatLoad, "0,5"}, {InputName::OutPressure, "4"}}});
  ASSERT_EQ(host.errors, std::vector<std::string>{std::string(message::kPressure)});
  // The load of 0,5 raises the flow from 1.78 to 500 / 45 = 11.11 before the equal pressures stop
  // the run, so the state now mixes a new flow with the diameters of the first run.
  EXPECT_NE(state.WaterFlow, previous.WaterFlow);
  EXPECT_EQ(state.ThroatDiameter, previous.ThroatDiameter);
  EXPECT_EQ(state.NozzleDiameter, previous.NozzleDiameter);
}

TEST_F(RunSizingState, SeparatorsAreReadAtEachRun) {
  RunWith({{}, {}, kPointComma});
  ASSERT_EQ(host.errors, std::vector<std::string>{std::string(message::kNotANumberWithPoint)});
  host.inputs.separators = kCommaSpace;
  sizing::RunSizing(host, state);
  // Still the single error of the refused run, so the run after the switch back raised none.
  EXPECT_EQ(host.errors.size(), 1U);
  EXPECT_EQ(state.SizeIndex, 1);
}

}  // namespace
