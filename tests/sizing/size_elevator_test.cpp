/*
 * Pins down SizeElevator as a function from inputs to outcome through five table tests: complete
 * runs, edge cases, refusals, overflows and unit factors. A row lists its changes, SizeWith lays
 * them over the default inputs and runs the sizing, and the test compares the outcome with the
 * row. Together the tables fix the order of the work: unit checks, parsing, checks of
 * temperatures, load and resistance, then flow, mixing coefficient, head, pressure check, throat,
 * nozzle and verdict. A run that stops keeps the lines written up to that point and reports -1
 * fitting sizes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "first_worked_example.h"
#include "reference_numbers.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/sizing.h"

namespace {

using sizing::InputName;
using sizing::Number;
using sizing::Separators;
using sizing::SizingOutcome;
using sizing::Stop;
using sizing::UnitList;
using sizing_test::kCommaSpace;
using sizing_test::kPointComma;
using sizing_test::RowName;

using namespace sizing_test;  // units and expected texts

// What a row changes in the window's default inputs (4; 3,8; 115/70; 0,08; 1 with the units of
// the first worked example).
struct Inputs {
  std::vector<std::pair<InputName, std::string_view>> texts = {};
  std::vector<std::pair<UnitList, sizing::Unit>> units = {};
  Separators separators = kCommaSpace;
};

// Builds a new input set on each call, so rows cannot influence one another. The separators matter
// twice: they decide how the texts are read and which decimal mark the result lines use.
SizingOutcome SizeWith(const Inputs& changes) {
  sizing::SizingInputs inputs = first_example::Inputs();
  for (const auto& [edit, text] : changes.texts)
    inputs.texts[static_cast<std::size_t>(edit)] = text;
  for (const auto& [list, unit] : changes.units)
    inputs.units[static_cast<std::size_t>(list)] = unit;
  inputs.separators = changes.separators;
  return sizing::SizeElevator(inputs);
}

// A std::string_view does not convert to std::string implicitly; the iterator-range constructor
// makes each string explicitly, giving a vector that compares directly with `outcome.lines`.
std::vector<std::string> Lines(const std::vector<std::string_view>& lines) {
  return {lines.begin(), lines.end()};
}

struct WorkedExample {
  std::string_view name;
  Inputs inputs;
  std::vector<std::string_view> lines;
  // Counts the catalogue sizes not above the throat, so it also points at the chosen one: 1 goes
  // with ЭН-00, 5 with ЭН-04, 7 with ЭН-06, and 0 means that none fits.
  int fittingSizes;
};

class SizeElevatorSizes : public testing::TestWithParam<WorkedExample> {};

TEST_P(SizeElevatorSizes, WritesTheNineResultLines) {
  const WorkedExample& row = GetParam();
  const SizingOutcome outcome = SizeWith(row.inputs);
  EXPECT_EQ(outcome.stop, Stop::None);
  EXPECT_EQ(outcome.stopMessage, "");
  EXPECT_EQ(outcome.lines, Lines(row.lines));
  EXPECT_EQ(outcome.fittingSizes, row.fittingSizes);
}

// The megawatt row can be followed by hand. 0.08 MW is 0.08 * 0.859845 = 0.0688 Gcal/h, the flow
// is 68.79 / 45 = 1.5286 and the mixing coefficient 20 / 25 = 0.8. The throat is 8.5 times the
// root of 1.5286 * 1.8, or 14.10 mm. That is under the 15 mm of the smallest size, so a change of
// unit alone turns the verdict from ЭН-00 to no size.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SizeElevatorSizes,
    testing::Values(
        WorkedExample{"DefaultInputs",
                      {},
                      {first_example::kLines.begin(), first_example::kLines.end()},
                      first_example::kSizeIndex},
        WorkedExample{
            "DefaultInputsInMegawatts",
            {{}, {{UnitList::HeatLoad, kMegawatt}}},
            {"Расход сетевой воды на отопление = 1,53 т/час",
             "Расчетный коэффициент смешения = 0,80", "Располагаемый перепад на вводе = 2,04 м",
             "Диаметр горловины (камеры смешения) = 14,10 мм", "Диаметр сопла (воронки) = 9,93 мм",
             "", "Результат подбора:", "",
             "Для Ваших параметров регулирующий гидроэлеватор не плдходит"},
            0},
        WorkedExample{
            "MegapascalPressures",
            {{{InputName::InPressure, "0,4"},
              {InputName::OutPressure, "0,38"},
              {InputName::TemprHigh, "150"},
              {InputName::HeatLoad, "0,5"}},
             {{UnitList::InPressure, kMegapascal}, {UnitList::OutPressure, kMegapascal}}},
            {"Расход сетевой воды на отопление = 6,25 т/час",
             "Расчетный коэффициент смешения = 2,20", "Располагаемый перепад на вводе = 2,04 м",
             "Диаметр горловины (камеры смешения) = 38,01 мм", "Диаметр сопла (воронки) = 20,08 мм",
             "", "Результат подбора:", "",
             "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-04"},
            5},
        WorkedExample{
            "KgfPerCm2Pressures",
            {{{InputName::InPressure, "6"},
              {InputName::OutPressure, "4"},
              {InputName::TemprHigh, "130"},
              {InputName::HeatLoad, "1"},
              {InputName::PressureDrop, "1,5"}},
             {{UnitList::InPressure, kKgfPerCm2}, {UnitList::OutPressure, kKgfPerCm2}}},
            {"Расход сетевой воды на отопление = 16,67 т/час",
             "Расчетный коэффициент смешения = 1,40", "Располагаемый перепад на вводе = 20,00 м",
             "Диаметр горловины (камеры смешения) = 48,58 мм", "Диаметр сопла (воронки) = 18,53 мм",
             "", "Результат подбора:", "",
             "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-05"},
            6},
        WorkedExample{
            "DefaultInputsUnderPointLocale",
            {{{InputName::OutPressure, "3.8"}, {InputName::HeatLoad, "0.08"}}, {}, kPointComma},
            {"Расход сетевой воды на отопление = 1.78 т/час",
             "Расчетный коэффициент смешения = 0.80", "Располагаемый перепад на вводе = 2.04 м",
             "Диаметр горловины (камеры смешения) = 15.21 мм", "Диаметр сопла (воронки) = 10.71 мм",
             "", "Результат подбора:", "",
             "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-00"},
            1}),
    RowName{});

// Edge cases of complete runs: the size chosen and the lines that show the edge.
struct Boundary {
  std::string_view name;
  Inputs inputs;
  // When set, the throat must equal this value exactly. A change in rounding that misses the
  // boundary then fails as a broken premise and not as a wrong size.
  std::optional<Number> exactThroat;  // a precondition the inputs were chosen for
  std::vector<std::pair<std::size_t, std::string_view>> shownLines;
  int fittingSizes;
};

class SizeElevatorChooses : public testing::TestWithParam<Boundary> {};

TEST_P(SizeElevatorChooses, TheLargestSizeNotAboveTheThroat) {
  const Boundary& row = GetParam();
  const SizingOutcome outcome = SizeWith(row.inputs);
  EXPECT_EQ(outcome.stop, Stop::None);
  // Has to hold before the loop below indexes `lines`; with a shorter vector the index could be
  // out of range.
  ASSERT_EQ(outcome.lines.size(), sizing::kResultLineCount);
  if (row.exactThroat) {
    ASSERT_EQ(outcome.figures.ThroatDiameter, *row.exactThroat)
        << "the inputs no longer hit the boundary";
  }
  for (const auto& [index, line] : row.shownLines) {
    EXPECT_EQ(outcome.lines[index], line) << "line " << index;
  }
  EXPECT_EQ(outcome.fittingSizes, row.fittingSizes);
}

constexpr std::size_t kFlowLine = 0;
constexpr std::size_t kMixingLine = 1;
constexpr std::size_t kHeadLine = 2;
constexpr std::size_t kThroatLine = 3;
constexpr std::size_t kNozzleLine = 4;
constexpr std::size_t kVerdictLine = 8;
constexpr std::string_view kNoSizeFits =
    "Для Ваших параметров регулирующий гидроэлеватор не плдходит";

// With a supply of 95 and a resistance of 1 the throat is 8.5 times the root of the flow alone; the
// loads were searched for throats that come out exactly on a catalogue value.
Inputs ThroatFromFlow(std::string_view returnTemperature, std::string_view heatLoad) {
  // A supply of 95 makes the mixing coefficient (95 - 95) / (95 - return) zero, and the flow is
  // 1000 * load / (95 - return). For a return of 31 and a load of 0.35432526 that is 354.32526 /
  // 64 = 5.53633; its root is 2.35294, and 8.5 times that is 20.
  return {{{InputName::TemprHigh, "95"},
           {InputName::TemprLow, returnTemperature},
           {InputName::HeatLoad, heatLoad}},
          {}};
}

// The size is chosen from the unrounded throat. A load of 0.1992 at a return of 31 gives a flow of
// 3.1125 and a throat of 14.996, which prints as 15,00 and still fits no size, while exactly 15
// gets the first. A throat far above 59 keeps the largest size: a load of 1000 gives 8.5 times the
// root of 40000, or 1700 mm. Negative pressures are accepted as long as the inlet is the higher
// one, since -1 - (-2) is a positive head.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SizeElevatorChooses,
    testing::Values(
        Boundary{"ThroatExactly15",
                 ThroatFromFlow("93", "0,006228373702422145329"),
                 15,
                 {{kVerdictLine, "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-00"}},
                 1},
        Boundary{"ThroatJustBelow15ShownAs15",
                 ThroatFromFlow("31", "0,1992"),
                 std::nullopt,
                 {{kThroatLine, "Диаметр горловины (камеры смешения) = 15,00 мм"},
                  {kVerdictLine, kNoSizeFits}},
                 0},
        Boundary{"Throat19_99",
                 ThroatFromFlow("31", "0,354"),
                 std::nullopt,
                 {{kThroatLine, "Диаметр горловины (камеры смешения) = 19,99 мм"},
                  {kVerdictLine, "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-00"}},
                 1},
        Boundary{"ThroatExactly20",
                 ThroatFromFlow("31", "0,3543252595155709343"),
                 20,
                 {{kVerdictLine, "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-01"}},
                 2},
        Boundary{"ThroatExactly59",
                 ThroatFromFlow("87", "0,3854394463667820069"),
                 59,
                 {{kVerdictLine, "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-06"}},
                 7},
        Boundary{"ThroatFarAbove59",
                 {{{InputName::HeatLoad, "1000"}}, {}},
                 std::nullopt,
                 {{kVerdictLine, "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-06"}},
                 7},
        Boundary{"SupplyExactly95",
                 {{{InputName::TemprHigh, "95"}}, {}},
                 std::nullopt,
                 {{kMixingLine, "Расчетный коэффициент смешения = 0,00"}},
                 1},
        Boundary{"ReturnExactly0",
                 {{{InputName::TemprLow, "0"}}, {}},
                 std::nullopt,
                 {{kFlowLine, "Расход сетевой воды на отопление = 0,70 т/час"},
                  {kMixingLine, "Расчетный коэффициент смешения = 0,21"}},
                 0},
        Boundary{"HeatLoadZero",
                 {{{InputName::HeatLoad, "0"}}, {}},
                 std::nullopt,
                 {{kFlowLine, "Расход сетевой воды на отопление = 0,00 т/час"},
                  {kThroatLine, "Диаметр горловины (камеры смешения) = 0,00 мм"},
                  {kNozzleLine, "Диаметр сопла (воронки) = 0,00 мм"},
                  {kVerdictLine, kNoSizeFits}},
                 0},
        Boundary{"HeatLoadNegativeZeroShownWithoutSign",
                 {{{InputName::HeatLoad, "-0"}}, {}},
                 std::nullopt,
                 {{kFlowLine, "Расход сетевой воды на отопление = 0,00 т/час"},
                  {kThroatLine, "Диаметр горловины (камеры смешения) = 0,00 мм"}},
                 0},
        Boundary{"NegativePressuresInOrder",
                 {{{InputName::InPressure, "-1"}, {InputName::OutPressure, "-2"}}, {}},
                 std::nullopt,
                 {{kHeadLine, "Располагаемый перепад на вводе = 10,20 м"}},
                 1}),
    RowName{});

struct Refusal {
  std::string_view name;
  Inputs inputs;
  std::string_view message;
  std::vector<std::string_view> lines;  // what the result box keeps
};

class SizeElevatorRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(SizeElevatorRefuses, WithTheFirstFailingCheckOnly) {
  const Refusal& row = GetParam();
  const SizingOutcome outcome = SizeWith(row.inputs);
  EXPECT_EQ(outcome.stop, Stop::Refusal);
  EXPECT_EQ(outcome.stopMessage, row.message);
  // Empty for a fault found before any figure is computed; a pressure fault is found later and
  // leaves three lines.
  EXPECT_EQ(outcome.lines, Lines(row.lines));
  // The -1 keeps a refused run apart from a complete one in which no size fits, which gives 0.
  EXPECT_EQ(outcome.fittingSizes, -1);
}

// Each row also breaks what is checked after its own fault, to show the order of the checks. A
// unit of another quantity is refused like no unit.
INSTANTIATE_TEST_SUITE_P(
    UnitChecks, SizeElevatorRefuses,
    testing::Values(Refusal{"ResistanceUnitFirst",
                            {{{InputName::InPressure, "x"}},
                             {{UnitList::PressureDrop, kNoUnit},
                              {UnitList::InPressure, kNoUnit},
                              {UnitList::HeatLoad, kNoUnit}}},
                            message::kResistanceUnit,
                            {}},
                    Refusal{"ResistanceInBar",
                            {{}, {{UnitList::PressureDrop, kBar}}},
                            message::kResistanceUnit,
                            {}},
                    Refusal{"ResistanceInKilowatts",
                            {{}, {{UnitList::PressureDrop, kKilowatt}}},
                            message::kResistanceUnit,
                            {}},
                    Refusal{"InletPressureUnitBeforeLoadUnit",
                            {{{InputName::InPressure, "x"}},
                             {{UnitList::InPressure, kNoUnit}, {UnitList::HeatLoad, kNoUnit}}},
                            message::kPressureUnit,
                            {}},
                    Refusal{"OutletPressureUnit",
                            {{}, {{UnitList::OutPressure, kNoUnit}}},
                            message::kPressureUnit,
                            {}},
                    Refusal{"InletPressureInMegawatts",
                            {{}, {{UnitList::InPressure, kMegawatt}}},
                            message::kPressureUnit,
                            {}},
                    Refusal{"OutletPressureInMetres",
                            {{}, {{UnitList::OutPressure, sizing::Unit::MetreOfWater}}},
                            message::kPressureUnit,
                            {}},
                    Refusal{"LoadUnitBeforeParsing",
                            {{{InputName::PressureDrop, "x"}}, {{UnitList::HeatLoad, kNoUnit}}},
                            message::kHeatLoadUnit,
                            {}},
                    Refusal{"LoadInKilopascals",
                            {{}, {{UnitList::HeatLoad, kKilopascal}}},
                            message::kHeatLoadUnit,
                            {}}),
    RowName{});

// A text must be one complete, finite number in the user's notation, so a trailing blank, a lone
// separator, an exponent without digits and a grouped 1 000 are refused. 1e5000 lies above the
// extended limit of about 1.19e4932 and is refused here as a text, not reported as an overflow
// fault. The row with a supply of 50 and an unreadable inlet shows that even the last text is
// parsed before the temperatures are judged.
INSTANTIATE_TEST_SUITE_P(
    Conversion, SizeElevatorRefuses,
    testing::Values(
        Refusal{
            "ResistanceWithPoint", {{{InputName::PressureDrop, "1.5"}}}, message::kNotANumber, {}},
        Refusal{"HeatLoadWithTrailingBlank",
                {{{InputName::HeatLoad, "0,08 "}}},
                message::kNotANumber,
                {}},
        Refusal{"SupplyEmpty", {{{InputName::TemprHigh, ""}}}, message::kNotANumber, {}},
        Refusal{"ReturnSeparatorAlone", {{{InputName::TemprLow, ","}}}, message::kNotANumber, {}},
        Refusal{"OutletGrouped", {{{InputName::OutPressure, "1 000"}}}, message::kNotANumber, {}},
        Refusal{"InletExponentWithoutDigits",
                {{{InputName::InPressure, "1e"}}},
                message::kNotANumber,
                {}},
        Refusal{"HeatLoadInfinite", {{{InputName::HeatLoad, "Inf"}}}, message::kNotANumber, {}},
        Refusal{"ResistanceNegativeInfinite",
                {{{InputName::PressureDrop, "-inf"}}},
                message::kNotANumber,
                {}},
        Refusal{"SupplyNotANumber", {{{InputName::TemprHigh, "nan"}}}, message::kNotANumber, {}},
        Refusal{"InletTooLarge", {{{InputName::InPressure, "1e5000"}}}, message::kNotANumber, {}},
        Refusal{"LastTextBeforeTemperatureCheck",
                {{{InputName::TemprHigh, "50"}, {InputName::InPressure, "x"}}},
                message::kNotANumber,
                {}},
        Refusal{"DefaultTextsUnderPointLocale",
                {{}, {}, kPointComma},
                message::kNotANumberWithPoint,
                {}}),
    RowName{});

// The temperature limits fit the mixing coefficient (supply - 95) / (95 - return): a supply below
// 95 would make it negative, and a return of 95 would divide by zero. The load may be zero but not
// negative, and is judged after the temperatures and before the resistance, which must be above
// zero. Negative zero compares equal to zero, and 1e-5000 underflows to zero when parsed, so both
// are refused as resistances.
INSTANTIATE_TEST_SUITE_P(
    InputChecks, SizeElevatorRefuses,
    testing::Values(
        Refusal{"SupplyBelow95", {{{InputName::TemprHigh, "94,99"}}}, message::kTemperature, {}},
        Refusal{"ReturnAboveSupply",
                {{{InputName::TemprHigh, "100"}, {InputName::TemprLow, "101"}}},
                message::kTemperature,
                {}},
        Refusal{"ReturnExactly95", {{{InputName::TemprLow, "95"}}}, message::kTemperature, {}},
        Refusal{"ReturnBelow0", {{{InputName::TemprLow, "-0,01"}}}, message::kTemperature, {}},
        Refusal{"TemperatureBeforeLoad",
                {{{InputName::TemprHigh, "90"}, {InputName::HeatLoad, "-1"}}},
                message::kTemperature,
                {}},
        Refusal{"NegativeLoadBeforeResistance",
                {{{InputName::HeatLoad, "-0,01"}, {InputName::PressureDrop, "0"}}},
                message::kHeatLoad,
                {}},
        Refusal{"ZeroResistanceBeforePressures",
                {{{InputName::PressureDrop, "0"}, {InputName::OutPressure, "5"}}},
                message::kResistance,
                {}},
        Refusal{
            "NegativeResistance", {{{InputName::PressureDrop, "-1"}}}, message::kResistance, {}},
        Refusal{"NegativeZeroResistance",
                {{{InputName::PressureDrop, "-0"}}},
                message::kResistance,
                {}},
        Refusal{"ResistanceTooSmallIsZero",
                {{{InputName::PressureDrop, "1e-5000"}}},
                message::kResistance,
                {}}),
    RowName{});

// The value is 80 / (115 - 70) = 1.78. Pressures play no part in the flow or the mixing
// coefficient, so these two lines are the same in each row below.
constexpr std::string_view kDefaultFlowLine = "Расход сетевой воды на отопление = 1,78 т/час";
constexpr std::string_view kDefaultMixingLine = "Расчетный коэффициент смешения = 0,80";

// The head is written before it is checked, so the refusal keeps three lines. An outlet of 5
// against an inlet of 4 gives -1 * 10.197448, shown as -10,20. An outlet of 4,0000000000000001
// gives about -1e-15, which prints as 0,00 and is refused all the same. That row needs extended
// precision: doubles just above 4 are about 9e-16 apart, so the text would round to 4 and repeat
// the equal-pressures case.
INSTANTIATE_TEST_SUITE_P(PressureCheck, SizeElevatorRefuses,
                         testing::Values(Refusal{"EqualPressures",
                                                 {{{InputName::OutPressure, "4"}}},
                                                 message::kPressure,
                                                 {kDefaultFlowLine, kDefaultMixingLine,
                                                  "Располагаемый перепад на вводе = 0,00 м"}},
                                         Refusal{"OutletAboveInlet",
                                                 {{{InputName::OutPressure, "5"}}},
                                                 message::kPressure,
                                                 {kDefaultFlowLine, kDefaultMixingLine,
                                                  "Располагаемый перепад на вводе = -10,20 м"}},
                                         Refusal{"OutletAHairAboveInletShownWithoutSign",
                                                 {{{InputName::OutPressure, "4,0000000000000001"}}},
                                                 message::kPressure,
                                                 {kDefaultFlowLine, kDefaultMixingLine,
                                                  "Располагаемый перепад на вводе = 0,00 м"}}),
                         RowName{});

struct Overflow {
  std::string_view name;
  Inputs inputs;
  // The number of figures finished before the overflow: 0 for the flow, 1 for the mixing
  // coefficient, 2 for a pressure conversion or the head, 3 for the throat and 4 for the nozzle.
  std::size_t linesKept;
};

class SizeElevatorOverflows : public testing::TestWithParam<Overflow> {};

TEST_P(SizeElevatorOverflows, StopsWithTheFaultAndKeepsTheLinesBeforeIt) {
  const Overflow& row = GetParam();
  const SizingOutcome outcome = SizeWith(row.inputs);
  EXPECT_EQ(outcome.stop, Stop::Fault);
  EXPECT_EQ(outcome.stopMessage, "Floating point overflow");
  // The nozzle row keeps the throat line because its head of about 1e-4939 enters the nozzle but
  // not the throat, which stays finite.
  EXPECT_EQ(outcome.lines.size(), row.linesKept);
  EXPECT_EQ(outcome.fittingSizes, -1);
}

// Each input is finite; the figure named overflows first.
INSTANTIATE_TEST_SUITE_P(
    Figures, SizeElevatorOverflows,
    testing::Values(
        Overflow{"WaterFlow", {{{InputName::HeatLoad, "1e4930"}}}, 0},
        Overflow{"MixingCoefficient",
                 {{{InputName::TemprHigh, "1e4932"}, {InputName::TemprLow, "94,9999"}}},
                 1},
        Overflow{"InletPressure",
                 {{{InputName::InPressure, "1e4931"}}, {{UnitList::InPressure, kMegapascal}}},
                 2},
        Overflow{"AvailableHead",
                 {{{InputName::InPressure, "1e4931"}, {InputName::OutPressure, "-1e4931"}}},
                 2},
        Overflow{"ThroatDiameter",
                 {{{InputName::HeatLoad, "1e3000"}, {InputName::PressureDrop, "1e-4000"}}},
                 3},
        Overflow{"NozzleDiameter",
                 {{{InputName::HeatLoad, "4,5e2497"},
                   {InputName::InPressure, "1e-4940"},
                   {InputName::OutPressure, "0"}}},
                 4}),
    RowName{});

struct Conversion {
  std::string_view name;
  sizing::Unit inletUnit;
  sizing::Unit outletUnit;
  sizing::Unit heatLoadUnit;
  // Factors are kept as decimal text for NearestExtended to read. A double literal such as
  // 10.197448 would already be rounded to 53 bits and would not equal the extended value.
  std::string_view inletFactor;
  std::string_view outletFactor;
  std::string_view heatLoadFactor;
};

class SizeElevatorConverts : public testing::TestWithParam<Conversion> {};

// The typed values 3, 2 and 5 differ, so swapped inputs change the figures even in a row where
// both pressures share a unit.
TEST_P(SizeElevatorConverts, WithTheFactorOfEachChosenUnit) {
  const Conversion& row = GetParam();
  // `stop` is not compared, because not each row is a complete run. With 3 bar at the inlet and 2
  // MPa at the outlet, about 30.6 against 203.9 m, the outlet is higher and the run is refused,
  // but the converted figures are filled in by then.
  const SizingOutcome outcome = SizeWith(
      {{{InputName::InPressure, "3"}, {InputName::OutPressure, "2"}, {InputName::HeatLoad, "5"}},
       {{UnitList::InPressure, row.inletUnit},
        {UnitList::OutPressure, row.outletUnit},
        {UnitList::HeatLoad, row.heatLoadUnit}}});
  // Exact equality holds because each side is one extended multiplication of a small whole number
  // by the same factor, and both round alike.
  EXPECT_EQ(outcome.figures.InPressure, 3 * sizing_test::NearestExtended(row.inletFactor));
  EXPECT_EQ(outcome.figures.OutPressure, 2 * sizing_test::NearestExtended(row.outletFactor));
  EXPECT_EQ(outcome.figures.HeatLoad, 5 * sizing_test::NearestExtended(row.heatLoadFactor));
}

// Pressures become metres of water and loads Gcal/h. MPa stands beside bar in both directions, so
// using one factor for both pressures would show.
INSTANTIATE_TEST_SUITE_P(
    Units, SizeElevatorConverts,
    testing::Values(
        Conversion{"BarAndGcal", kBar, kBar, kGcalPerHour, "10.197448", "10.197448", "1"},
        Conversion{"MegapascalAndMegawatt", kMegapascal, kBar, kMegawatt, "101.974477", "10.197448",
                   "0.859845"},
        Conversion{"BarAndMegapascal", kBar, kMegapascal, kGcalPerHour, "10.197448", "101.974477",
                   "1"},
        Conversion{"Kgf", kKgfPerCm2, kKgfPerCm2, kMegawatt, "10.00028", "10.00028", "0.859845"},
        Conversion{"KilopascalAndKilowatt", kKilopascal, kKilopascal, kKilowatt, "0.101974477",
                   "0.101974477", "0.000859845"}),
    RowName{});

}  // namespace
