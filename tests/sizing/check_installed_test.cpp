/*
 * Checks an elevator already fitted: from its size, its nozzle and the network's figures the check
 * gives the flow, the mixing, the temperature after the elevator and the heat output. Nearly all
 * tests start from one hand-worked example, Installed(), and CheckWith() runs it with a row's
 * changes. Tables then cover the three ways a check ends: refused at an input, stopped by an
 * arithmetic fault, or run through with warnings. The last table goes the other way round, feeding
 * the geometry computed by a sizing into the check's formulas and expecting its flow and mixing
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expected_texts.h"
#include "first_worked_example.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/check_installed.h"
#include "sizing/sizing.h"

namespace {

using namespace sizing::literals;
using sizing::CheckInputs;
using sizing::CheckOutcome;
using sizing::InputName;
using sizing::Number;
using sizing::RefusedInput;
using sizing::Separators;
using sizing::Stop;
using sizing::Unit;
using sizing::UnitList;
using namespace sizing::literals;
using sizing_test::kCommaSpace;
using sizing_test::RowName;

namespace message = sizing_test::message;

// The hand-worked example: the elevator the sizing chose for 6 kgf/cm² over 4 kgf/cm², 130/70 °C,
// 1 Gcal/h and 1,5 m (throat 48,58 mm, so ЭН-05 with its 47 mm), fitted with an 18,5 mm nozzle:
//   H  = (6 − 4) · 10,00028                      = 20,00056 m
//   G  = (18,5 / 9,6)² · √20,00056 = 3,71365 · 4,47220 = 16,6082 t/h
//   u  = (47 / 8,5)² · √1,5 / G − 1 = 30,5744 · 1,22474 / 16,6082 − 1 = 1,25466
//   τ3 = (130 + 1,25466 · 70) / 2,25466           = 96,6115 °C
//   Q  = 16,6082 · (130 − 70) / 1000              = 0,99649 Gcal/h
// The throat narrower than computed mixes less than the design's 1,40, so the heating system gets
// 96,6 °C instead of 95; the head needed at that mixing, 1,4 · 1,5 · 2,25466² = 10,6754 m, is
// there, and nothing else fails.
CheckInputs Installed() {
  CheckInputs inputs;
  hand_worked_check::TypeTexts(inputs);
  inputs.units[static_cast<std::size_t>(UnitList::InPressure)] = Unit::KgfPerSquareCentimetre;
  inputs.units[static_cast<std::size_t>(UnitList::OutPressure)] = Unit::KgfPerSquareCentimetre;
  inputs.units[static_cast<std::size_t>(UnitList::PressureDrop)] = Unit::MetreOfWater;
  inputs.separators = kCommaSpace;
  return inputs;
}

TEST(CheckInstalled, TheHandWorkedExample) {
  const CheckOutcome outcome = sizing::CheckInstalled(Installed());
  // After a stop the optional figures read below may be empty, and reading an empty optional is
  // undefined, so the test has to end here when the check did not run through.
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  // The order of the lines is part of what is tested: other tests read them by index, and a check
  // that stops early keeps the first ones. The last line shows 1,00 where the figure itself is
  // 0.99649, because lines are rounded to two decimals.
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{
                               "Располагаемый перепад на вводе = 20,00 м",
                               "Расход сетевой воды через сопло = 16,61 т/час",
                               "Коэффициент смешения = 1,25",
                               "Температура воды после элеватора = 96,61 °C",
                               "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час",
                           }));
  // The water comes out at 96.61 °C and not at the design's 95 °C, yet this gives no warning: a
  // small deviation is let pass. The rows of the warnings' table show larger ones that are not,
  // such as 80.31 °C and 109.92 °C.
  EXPECT_TRUE(outcome.warnings.empty());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome.refused));

  const sizing::CheckFigures& figures = outcome.figures;
  // The size text selects the throat and the nozzle is taken as typed, so both are compared
  // exactly. The inlet pressure below is exact too, because the expected product is formed in the
  // same extended type.
  EXPECT_EQ(*figures.ThroatDiameter, 47);
  EXPECT_EQ(*figures.NozzleDiameter, 18.5_ext);
  EXPECT_EQ(*figures.InPressure, 6 * 10.00028_ext) << "converted to metres";
  EXPECT_NEAR(static_cast<double>(*figures.AvailableHead), 20.00056, 1e-12);
  // The computed figures are compared with values worked out to 17 digits, after conversion to
  // double; 1e-12 leaves room for that conversion and catches a constant changed in any digit the
  // lines would hide.
  EXPECT_NEAR(static_cast<double>(*figures.WaterFlow), 16.608180975347644, 1e-12);
  EXPECT_NEAR(static_cast<double>(*figures.MixingCoefficient), 1.2546618964992786, 1e-12);
  EXPECT_NEAR(static_cast<double>(*figures.MixedTemperature), 96.611528803125448, 1e-12);
  EXPECT_NEAR(static_cast<double>(*figures.HeatOutput), 0.99649085852085863, 1e-12);
  // The required head is a field of the outcome and not one of the figures. It is optional as
  // well, so its presence is asserted before it is read.
  ASSERT_TRUE(outcome.requiredHead);
  EXPECT_NEAR(static_cast<double>(*outcome.requiredHead), 10.675350561804019, 1e-12);
}

// Under the decimal point the example's two fractional texts, 1,5 and 18,5, must be retyped, or
// the check would be refused. The other texts are whole numbers and read the same under both
// settings. The heat line is compared because it holds two fractions, so both are seen to follow
// the setting.
TEST(CheckInstalled, WritesItsFiguresWithTheUsersSeparator) {
  CheckInputs inputs = Installed();
  inputs.texts[static_cast<std::size_t>(InputName::PressureDrop)] = "1.5";
  inputs.texts[static_cast<std::size_t>(InputName::Nozzle)] = "18.5";
  inputs.separators = sizing_test::kPointComma;
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_EQ(outcome.lines.size(), 5U) << outcome.stopMessage;
  EXPECT_EQ(outcome.lines[4], "Тепловая мощность при обратной воде 70.00 °C = 1.00 Гкал/час");
}

// What a row changes in the hand-worked example.
struct Changes {
  std::vector<std::pair<InputName, std::string_view>> texts = {};
  std::vector<std::pair<UnitList, Unit>> units = {};
};

// The changes are laid over a new Installed(), and what a row does not name keeps its worked
// value. A field named twice would keep its last text.
CheckOutcome CheckWith(const Changes& changes) {
  CheckInputs inputs = Installed();
  for (const auto& [field, text] : changes.texts)
    inputs.texts[static_cast<std::size_t>(field)] = text;
  for (const auto& [list, unit] : changes.units)
    inputs.units[static_cast<std::size_t>(list)] = unit;
  return sizing::CheckInstalled(inputs);
}

// One check that ends early. The refusals show the order of the checks: the units of the
// resistance, the inlet and the outlet, then the size, the texts as numbers, the temperatures, the
// nozzle, the resistance, and last the two pressures against each other. For example, the row
// ResistanceUnit also has no size and no inlet unit, yet the resistance's unit must be named.
struct StopRow {
  std::string_view name;
  Changes changes;
  Stop stop;
  std::string_view message;
  // Names the field at fault: an input, a unit list, or std::monostate when a fault belongs to no
  // field. It need not be the field that the row changed: a return of 95 °C is reported at the
  // supply temperature.
  RefusedInput refused;
  // How many lines were written before the stop. Most refusals come before the first line; the
  // comparison of the pressures comes after the line of the available head, so its rows expect 1.
  std::size_t lines = 0;
};

void PrintTo(const StopRow& row, std::ostream* out) { *out << row.name; }

class CheckInstalledStops : public testing::TestWithParam<StopRow> {};

// Serves both tables, the refusals and the faults. In the first fault 1e4931 MPa can still be
// read, but a megapascal is about 102 m, so the conversion to metres exceeds the range. That
// happens before a line is written, while the vanishing nozzle leaves two lines.
TEST_P(CheckInstalledStops, AtTheFirstFaultyInput) {
  const StopRow& row = GetParam();
  const CheckOutcome outcome = CheckWith(row.changes);
  EXPECT_EQ(outcome.stop, row.stop);
  EXPECT_EQ(outcome.stopMessage, row.message);
  EXPECT_EQ(outcome.refused, row.refused);
  EXPECT_EQ(outcome.lines.size(), row.lines);
  // A check that stops gives neither a required head nor warnings, however far it came. A caller
  // can therefore show the lines and the message and need not ask whether the rest is complete.
  EXPECT_FALSE(outcome.requiredHead);
  EXPECT_TRUE(outcome.warnings.empty());
}

// In the order they are checked; each row also breaks what is checked after its own fault, so the
// refusal named is the first one.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CheckInstalledStops,
    testing::Values(
        StopRow{"ResistanceUnit",
                {{{InputName::Size, ""}},
                 {{UnitList::PressureDrop, Unit::None}, {UnitList::InPressure, Unit::None}}},
                Stop::Refusal,
                message::kResistanceUnit,
                UnitList::PressureDrop},
        StopRow{"InletUnitBeforeOutletUnit",
                {{}, {{UnitList::InPressure, Unit::None}, {UnitList::OutPressure, Unit::None}}},
                Stop::Refusal,
                message::kPressureUnit,
                UnitList::InPressure},
        StopRow{"OutletUnitOfAnotherQuantity",
                {{{InputName::Size, "ЭН-07"}}, {{UnitList::OutPressure, Unit::Megawatt}}},
                Stop::Refusal,
                message::kPressureUnit,
                UnitList::OutPressure},
        StopRow{"NoSize",
                {{{InputName::Size, ""}, {InputName::PressureDrop, "x"}}},
                Stop::Refusal,
                message::kSize,
                InputName::Size},
        StopRow{"UnknownSize",
                {{{InputName::Size, "ЭН-07"}}},
                Stop::Refusal,
                message::kSize,
                InputName::Size},
        StopRow{"SizeSpelledInLatin",
                {{{InputName::Size, "EN-05"}}},
                Stop::Refusal,
                message::kSize,
                InputName::Size},
        StopRow{"FirstTextInTheSizingsOrder",
                {{{InputName::InPressure, "x"},
                  {InputName::TemprLow, "3.8"},
                  {InputName::TemprHigh, "90"},
                  {InputName::Nozzle, "x"}}},
                Stop::Refusal,
                message::kNotANumber,
                InputName::TemprLow},
        StopRow{"InfinityIsNoFigure",
                {{{InputName::InPressure, "Inf"}}},
                Stop::Refusal,
                message::kNotANumber,
                InputName::InPressure},
        StopRow{"Schedule",
                {{{InputName::TemprHigh, "94"}, {InputName::Nozzle, "x"}}},
                Stop::Refusal,
                message::kTemperature,
                InputName::TemprHigh},
        StopRow{"ReturnOf95",
                {{{InputName::TemprLow, "95"}}},
                Stop::Refusal,
                message::kTemperature,
                InputName::TemprHigh},
        StopRow{"NozzleNotANumber",
                {{{InputName::Nozzle, "18.5"}, {InputName::PressureDrop, "0"}}},
                Stop::Refusal,
                message::kNozzle,
                InputName::Nozzle},
        StopRow{"NozzleZero",
                {{{InputName::Nozzle, "0"}}},
                Stop::Refusal,
                message::kNozzle,
                InputName::Nozzle},
        StopRow{"NozzleNegative",
                {{{InputName::Nozzle, "-18,5"}}},
                Stop::Refusal,
                message::kNozzle,
                InputName::Nozzle},
        StopRow{"NozzleInfinite",
                {{{InputName::Nozzle, "inf"}}},
                Stop::Refusal,
                message::kNozzle,
                InputName::Nozzle},
        StopRow{"NozzleNan",
                {{{InputName::Nozzle, "Nan"}}},
                Stop::Refusal,
                message::kNozzle,
                InputName::Nozzle},
        StopRow{"NozzleUnderflowingToZero",
                {{{InputName::Nozzle, "1e-5000"}}},
                Stop::Refusal,
                message::kNozzle,
                InputName::Nozzle},
        StopRow{"ResistanceZero",
                {{{InputName::PressureDrop, "0"}, {InputName::OutPressure, "6"}}},
                Stop::Refusal,
                message::kResistance,
                InputName::PressureDrop},
        StopRow{"ResistanceNegative",
                {{{InputName::PressureDrop, "-1"}}},
                Stop::Refusal,
                message::kResistance,
                InputName::PressureDrop},
        StopRow{"EqualPressuresAfterTheHeadLine",
                {{{InputName::OutPressure, "6"}}},
                Stop::Refusal,
                message::kPressure,
                InputName::OutPressure,
                1},
        StopRow{"OutletAboveInletInOtherUnits",
                {{{InputName::OutPressure, "0,6"}}, {{UnitList::OutPressure, Unit::Megapascal}}},
                Stop::Refusal,
                message::kPressure,
                InputName::OutPressure,
                1}),
    RowName{});

// Faults of the checked arithmetic end the check as in the sizing, after the lines before them.
INSTANTIATE_TEST_SUITE_P(Faults, CheckInstalledStops,
                         testing::Values(StopRow{"InletPressureOverflowingInMetres",
                                                 {{{InputName::InPressure, "1e4931"}},
                                                  {{UnitList::InPressure, Unit::Megapascal}}},
                                                 Stop::Fault,
                                                 "Floating point overflow",
                                                 std::monostate{}},
                                         // A nozzle of 10⁻²⁴⁷⁰ mm passes a flow of some 10⁻⁴⁹⁴¹
                                         // t/h, shown as 0,00; the mixing it would give overflows.
                                         StopRow{"MixingOfAVanishingFlow",
                                                 {{{InputName::Nozzle, "1e-2470"}}},
                                                 Stop::Fault,
                                                 "Floating point overflow",
                                                 std::monostate{},
                                                 2}),
                         RowName{});

// The check computes the heat output from the flow and the temperatures and takes no heat load, so
// a missing unit there must not stop it. A missing unit in the other three lists does.
TEST(CheckInstalled, ReadsNoHeatLoadUnit) {
  const CheckOutcome outcome = CheckWith({{}, {{UnitList::HeatLoad, Unit::None}}});
  EXPECT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
}

// With 6 kgf/cm² on both sides the head is exactly 0. It is written first and refused afterwards,
// so the user sees the figure that the refusal is about. The table above checks only the number of
// lines; this test checks the text.
TEST(CheckInstalled, ARefusedPressureKeepsTheHeadLine) {
  const CheckOutcome outcome = CheckWith({{{InputName::OutPressure, "6"}}});
  EXPECT_EQ(outcome.lines, std::vector<std::string>{"Располагаемый перепад на вводе = 0,00 м"});
}

// The nozzle enters the flow squared: (1e-2470 / 9.6)² · 4.4722 is about 5e-4942, tiny but not
// zero. The mixing divides by it, 30.5744 · 1.22474 / 5e-4942, and that is beyond the largest
// number the type holds.
TEST(CheckInstalled, AVanishingFlowIsShownBeforeItsFault) {
  const CheckOutcome outcome = CheckWith({{{InputName::Nozzle, "1e-2470"}}});
  ASSERT_EQ(outcome.lines.size(), 2U);
  EXPECT_EQ(outcome.lines[1], "Расход сетевой воды через сопло = 0,00 т/час");
  // The flow is present although its line shows 0,00. The mixing is empty because its own
  // computation failed, so an empty figure marks where the check stopped.
  EXPECT_TRUE(outcome.figures.WaterFlow);
  EXPECT_FALSE(outcome.figures.MixingCoefficient);
}

// Nothing but the separators is changed, so the example's own comma texts become the fault. Both
// 1,5 and 18,5 are unreadable now, and the resistance is named because the texts of the sizing are
// read before the nozzle. The message is the one worded for users of the decimal point.
TEST(CheckInstalled, ANotANumberAdvisesTheUsersSeparator) {
  CheckInputs inputs = Installed();
  inputs.separators = sizing_test::kPointComma;
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  EXPECT_EQ(outcome.stopMessage, message::kNotANumberWithPoint);
  EXPECT_EQ(outcome.refused, RefusedInput{InputName::PressureDrop});
}

// A check that runs to its end although something is wrong with the elevator or the network.
// `warnings` is the complete list in its order.
struct WarningRow {
  std::string_view name;
  Changes changes;
  std::vector<std::string_view> warnings;
  // Below 0 there is no mixing to compute a temperature from, so the lines end after the head, the
  // flow and the coefficient. In NozzleTooWideToMix the flow is (14 / 9.6)² · 4.4722 = 9.51 t/h
  // and u = (15 / 8.5)² · 1.22474 / 9.51 − 1 = −0.60.
  std::size_t lines = 5;  // three when the mixing is below 0
};

void PrintTo(const WarningRow& row, std::ostream* out) { *out << row.name; }

class CheckInstalledWarns : public testing::TestWithParam<WarningRow> {};

// The rows fix the order too: the head comes before the nozzle, the nozzle before the inlet
// pressure's limit, and that before the supply temperature's. A new check has to take a fixed
// place among them, since the whole list is compared.
TEST_P(CheckInstalledWarns, OfEachFailedCheckInOrder) {
  const WarningRow& row = GetParam();
  const CheckOutcome outcome = CheckWith(row.changes);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  EXPECT_EQ(outcome.lines.size(), row.lines) << "the checks stop nothing";
  // HeadShort traced: the flow stays 16.6082 t/h, so u = 30.5744 · √10 / 16.6082 − 1 = 4.82. The
  // head needed is 1.4 · 10 · 5.82² = 474.46 m against 20.00 m, and the water leaves at (130 +
  // 4.82 · 70) / 5.82 = 80.31 °C. One changed field thus gives two warnings.
  EXPECT_EQ(outcome.warnings, std::vector<std::string>(row.warnings.begin(), row.warnings.end()));
}

// Figures in the comments from the formulas in exact decimals.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckInstalledWarns,
    testing::Values(
        // G = 9,51 t/h, u = −0,60: no temperature and heat lines, which would show 317 °C.
        WarningRow{"NozzleTooWideToMix",
                   {{{InputName::Size, "ЭН-00"}, {InputName::Nozzle, "14"}}},
                   {"Сопло 14,00 мм слишком велико для горловины 15,00 мм: элеватор не "
                    "подмешивает"},
                   3},
        // u = −0,65 with the nozzle wider than the throat too: said once.
        WarningRow{"NozzleWiderThanTheThroatSaidOnce",
                   {{{InputName::Size, "ЭН-00"}, {InputName::Nozzle, "16"}}},
                   {"Сопло 16,00 мм слишком велико для горловины 15,00 мм: элеватор не "
                    "подмешивает"},
                   3},
        // u = 4,82 into 10 m of resistance, which mixes too much as well.
        WarningRow{"HeadShort",
                   {{{InputName::PressureDrop, "10"}}},
                   {"Располагаемого перепада недостаточно: 20,00 м при необходимых 474,46 м",
                    "Элеватор ЭН-05 с горловиной 47,00 мм подмешивает больше расчетного: после "
                    "него 80,31 °C вместо 95,00 °C"}},
        // H = 2,35 m: u = 0,02, needing 2,19 m.
        WarningRow{"NozzleAsWideAsTheThroat",
                   {{{InputName::InPressure, "4"},
                     {InputName::OutPressure, "3,77"},
                     {InputName::Size, "ЭН-00"},
                     {InputName::Nozzle, "15"}},
                    {{UnitList::InPressure, Unit::Bar}, {UnitList::OutPressure, Unit::Bar}}},
                   {"Сопло 15,00 мм не меньше горловины 15,00 мм",
                    "Элеватор ЭН-00 с горловиной 15,00 мм подмешивает меньше расчетного: после "
                    "него 128,82 °C вместо 95,00 °C"}},
        WarningRow{"InletPressureAboveLimit",
                   {{{InputName::InPressure, "17"}, {InputName::OutPressure, "15"}},
                    {{UnitList::InPressure, Unit::Bar}, {UnitList::OutPressure, Unit::Bar}}},
                   {"Давление на входе 17,00 Бар выше допустимого для элеватора 16,00 Бар",
                    "Давление в обратном трубопроводе 152,96 м выше допустимого для чугунных "
                    "радиаторов 60 м"}},
        WarningRow{"SupplyAboveLimit",
                   {{{InputName::TemprHigh, "160"}}},
                   {"Температура сетевой воды 160,00 °C выше допустимой для элеватора 150,00 °C",
                    "Элеватор ЭН-05 с горловиной 47,00 мм подмешивает меньше расчетного: после "
                    "него 109,92 °C вместо 95,00 °C"}},
        // H = 2,04 m: u = 0,09, needing 2,51 m.
        WarningRow{"HeadThenNozzle",
                   {{{InputName::InPressure, "4"},
                     {InputName::OutPressure, "3,8"},
                     {InputName::Size, "ЭН-00"},
                     {InputName::Nozzle, "15"}},
                    {{UnitList::InPressure, Unit::Bar}, {UnitList::OutPressure, Unit::Bar}}},
                   {"Располагаемого перепада недостаточно: 2,04 м при необходимых 2,51 м",
                    "Сопло 15,00 мм не меньше горловины 15,00 мм",
                    "Элеватор ЭН-00 с горловиной 15,00 мм подмешивает меньше расчетного: после "
                    "него 124,85 °C вместо 95,00 °C"}},
        WarningRow{"MixingThenInletThenSupply",
                   {{{InputName::InPressure, "17"},
                     {InputName::OutPressure, "15"},
                     {InputName::TemprHigh, "160"},
                     {InputName::Size, "ЭН-00"},
                     {InputName::Nozzle, "14"}},
                    {{UnitList::InPressure, Unit::Bar}, {UnitList::OutPressure, Unit::Bar}}},
                   {"Сопло 14,00 мм слишком велико для горловины 15,00 мм: элеватор не "
                    "подмешивает",
                    "Давление на входе 17,00 Бар выше допустимого для элеватора 16,00 Бар",
                    "Температура сетевой воды 160,00 °C выше допустимой для элеватора 150,00 °C",
                    "Давление в обратном трубопроводе 152,96 м выше допустимого для чугунных "
                    "радиаторов 60 м"},
                   3}),
    RowName{});

// The check is the exact inverse of the sizing's throat and nozzle formulas: the geometry a sizing
// computed, checked as its exact figures, gives back the sizing's flow and mixing.
struct RoundTripRow {
  std::string_view name;
  std::vector<std::pair<sizing::InputName, std::string_view>> texts;
  std::vector<std::pair<UnitList, Unit>> units = {};
};

void PrintTo(const RoundTripRow& row, std::ostream* out) { *out << row.name; }

class CheckInstalledRoundTrip : public testing::TestWithParam<RoundTripRow> {};

// The error as a share of the reference, so that one bound fits flows of very different size, up
// to those of a load of 1e1000. The reference must not be zero. The arithmetic stays in Number,
// since the bound used with it is too tight for a detour through double.
Number RelativeError(Number value, Number reference) {
  return Abs(value - reference) / Abs(reference);
}

TEST_P(CheckInstalledRoundTrip, GivesBackTheSizingsFlowAndMixing) {
  sizing::SizingInputs inputs = first_example::Inputs();
  for (const auto& [edit, text] : GetParam().texts)
    inputs.texts[static_cast<std::size_t>(edit)] = text;
  for (const auto& [list, unit] : GetParam().units)
    inputs.units[static_cast<std::size_t>(list)] = unit;
  const sizing::SizingOutcome sized = sizing::SizeElevator(inputs);
  // The figures dereferenced below are sure to be there only after a sizing that ran through.
  // Warnings do not matter here, so a row may use figures that no designer would accept.
  ASSERT_EQ(sized.stop, Stop::None) << sized.stopMessage;
  const sizing::SizingFigures& figures = sized.figures;

  // The inputs are the sizing's exact figures: neither the diameters rounded for its lines nor a
  // throat from the catalogue would give the flow back this closely.
  const Number flow = sizing::NozzleFlow(*figures.NozzleDiameter, *figures.AvailableHead);
  // Takes the flow just recomputed and not the sizing's own, so this tests the two formulas in a
  // chain, as the check uses them, and an error in the flow shows in the mixing as well.
  const Number mixing = sizing::ThroatMixing(*figures.ThroatDiameter, *figures.PressureDrop, flow);
  EXPECT_LE(RelativeError(flow, *figures.WaterFlow), 1e-15_ext) << static_cast<double>(flow);
  // The formula ends by subtracting 1, which enlarges the relative error when the mixing is small.
  // In LittleMixing u = (97.5 − 95) / (95 − 60) = 0.0714, so an error in 1.0714 counts 15 times as
  // much in u.
  EXPECT_LE(RelativeError(mixing, *figures.MixingCoefficient), 1e-15_ext)
      << static_cast<double>(mixing);
}

// The rows vary the units, the temperatures, the load and the resistance. ExtremeFigures uses
// 1e1000, 1e-1000 and 1e2000, all outside the range of double, which ends near 1e308: it fails if
// a step on the way, in the sizing or in the check, is done in double.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInstalledRoundTrip,
    testing::Values(
        RoundTripRow{"FirstWorkedExample", {}},
        RoundTripRow{"Megawatts", {}, {{UnitList::HeatLoad, Unit::Megawatt}}},
        RoundTripRow{
            "Megapascals150To70",
            {{InputName::InPressure, "0,4"},
             {InputName::OutPressure, "0,38"},
             {InputName::TemprHigh, "150"},
             {InputName::HeatLoad, "0,5"}},
            {{UnitList::InPressure, Unit::Megapascal}, {UnitList::OutPressure, Unit::Megapascal}}},
        RoundTripRow{"Kgf130To70",
                     {{InputName::InPressure, "6"},
                      {InputName::OutPressure, "4"},
                      {InputName::TemprHigh, "130"},
                      {InputName::HeatLoad, "1"},
                      {InputName::PressureDrop, "1,5"}},
                     {{UnitList::InPressure, Unit::KgfPerSquareCentimetre},
                      {UnitList::OutPressure, Unit::KgfPerSquareCentimetre}}},
        RoundTripRow{"LittleMixing", {{InputName::TemprHigh, "97,5"}, {InputName::TemprLow, "60"}}},
        RoundTripRow{"MuchMixingAtATinyHead",
                     {{InputName::TemprHigh, "180"},
                      {InputName::TemprLow, "10"},
                      {InputName::OutPressure, "3,9999"}}},
        RoundTripRow{"LargeDistrictLoad",
                     {{InputName::HeatLoad, "250"},
                      {InputName::InPressure, "12"},
                      {InputName::OutPressure, "2"}}},
        RoundTripRow{"SmallResistance",
                     {{InputName::PressureDrop, "0,001"}, {InputName::HeatLoad, "3,7"}}},
        RoundTripRow{"LargeResistance",
                     {{InputName::PressureDrop, "75"}, {InputName::TemprHigh, "105"}}},
        RoundTripRow{"ExtremeFigures",
                     {{InputName::HeatLoad, "1e1000"},
                      {InputName::InPressure, "1e-1000"},
                      {InputName::OutPressure, "0"},
                      {InputName::PressureDrop, "1e2000"}}}),
    RowName{});

}  // namespace
