/*
 * Checks the elevator that sizing proposes to install and the separate check calculation of an
 * elevator already in place, against figures worked out by hand. The tests start from a complete
 * set of typed inputs, overwrite the few texts and units that matter to the case, run SizeElevator
 * or CheckInstalled once, and compare figures, printed lines, warnings or the refusal. Inputs are
 * built afresh for every run, so no test depends on another. Where a calculation should succeed,
 * the stop reason is asserted before the results are read, because a refusal leaves nothing
 * meaningful to compare. FormatTenths is tested by itself first, on the values next to its
 * rounding boundaries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "first_worked_example.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/check_installed.h"
#include "sizing/sizing.h"
#include "x87.h"

namespace {

using namespace sizing::literals;
using sizing::CheckInputs;
using sizing::CheckOutcome;
using sizing::InputName;
using sizing::Number;
using sizing::SizingInputs;
using sizing::SizingOutcome;
using sizing::Stop;
using sizing::Unit;
using sizing::UnitList;
using sizing_test::kCommaSpace;
using sizing_test::kPointComma;
using sizing_test::RowName;

namespace message = sizing_test::message;

// Moves one representable step in the 80-bit format, not in double: a step in double would be
// about two thousand times wider and would miss an error right at the boundary.
Number JustAbove(Number value) {
  return x87::ToNumber(
      std::nextafter(x87::FromNumber(value), std::numeric_limits<long double>::max()));
}
// Steps towards zero, so the result is below the argument only for positive values, which is what
// the rows pass. Zero would come back unchanged.
Number JustBelow(Number value) {
  return x87::ToNumber(std::nextafter(x87::FromNumber(value), 0.0L));
}

// The nozzle to bore, as a drawing gives it: the nearest tenth, a half upward. The number nearest
// to 18,45 is a half; one ulp either side is not.
struct TenthsRow {
  // Part of the generated test's name, so it must be unique within its suite and keep to letters,
  // digits and underscores, as GoogleTest requires.
  std::string_view name;
  Number value;
  std::string_view text;
  // The default lets rows leave the separators out. Only PointSeparator sets them, to show that
  // the decimal mark follows the settings and is not fixed.
  sizing::Separators separators = kCommaSpace;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failing case would show the row as raw bytes.
void PrintTo(const TenthsRow& row, std::ostream* out) { *out << row.name; }

class NozzleToBore : public testing::TestWithParam<TenthsRow> {};

TEST_P(NozzleToBore, IsTheNearestTenthWithAHalfUpward) {
  EXPECT_EQ(sizing::FormatTenths(GetParam().value, GetParam().separators), GetParam().text);
}

// The rows surround the places where rounding can slip. 0,25 is exact in binary, so it is a true
// half and goes up to 0,3, while one ulp less gives 0,2. 99,95 has to carry through both nines to
// 100,0. The hair below 18,5 must still print 18,5, which cutting off digits would turn into 18,4.
// 1e25 needs 26 integer digits, more than a 64-bit integer holds, and is printed without grouping.
INSTANTIATE_TEST_SUITE_P(
    Halves, NozzleToBore,
    testing::Values(TenthsRow{"Exactly18_45", 18.45_ext, "18,5"},
                    TenthsRow{"OneUlpBelow18_45", JustBelow(18.45_ext), "18,4"},
                    TenthsRow{"OneUlpAbove18_45", JustAbove(18.45_ext), "18,5"},
                    TenthsRow{"Exactly0_25", 0.25_ext, "0,3"},
                    TenthsRow{"OneUlpBelow0_25", JustBelow(0.25_ext), "0,2"},
                    TenthsRow{"ThirdOfATenth", 18.4333_ext, "18,4"},
                    TenthsRow{"CarriedIntoTheUnits", 99.95_ext, "100,0"},
                    TenthsRow{"HairBelowATenth", JustBelow(18.5_ext), "18,5"},
                    TenthsRow{"Zero", 0, "0,0"}, TenthsRow{"BelowAHalfOfATenth", 0.0499_ext, "0,0"},
                    TenthsRow{"PastNineteenDigits", 1e25_ext, "10000000000000000000000000,0"},
                    TenthsRow{"PointSeparator", 18.45_ext, "18.5", kPointComma}),
    RowName{});

// The elevator to install of the worked examples, worked by hand in exact decimals:
//   first:  H = 0,2 · 10,197448 = 2,0394896 m; nozzle 10,711 → 10,7 mm into ЭН-00 (15 mm):
//           G = (10,7 / 9,6)² · √H = 1,774132 t/h, u = (15 / 8,5)² / G − 1 = 0,755330,
//           τ3' = (115 + 70u) / (1 + u) = 95,636 °C, Q = 45 G / 1000 = 0,079836 Gcal/h;
//   second: H = 20,00056 m; nozzle 18,533 → 18,5 mm into ЭН-05 (47 mm): G = 16,608181 t/h,
//           u = 1,254662, τ3' = 96,612 °C, Q = 0,996491 Gcal/h;
//   third:  H = 0,02 · 101,974477 = 2,03948954 m; nozzle 20,083 → 20,0 mm into ЭН-04 (35 mm):
//           G = 6,198381 t/h, u = 1,735394, τ3' = 99,246 °C, over 95 · 1,03 = 97,85 °C,
//           Q = 0,495870 Gcal/h.
// The nozzle is cut down to its tenth, and each works on the inlet's whole head: none of them has
// more than twice the head the design needs.
struct InstalledRow {
  std::string_view name;
  // Only the differences from the first worked example. An input that is not listed keeps that
  // example's text or unit, so a change to the shared example also moves the second and third
  // rows.
  std::vector<std::pair<InputName, std::string_view>> texts;
  std::vector<std::pair<UnitList, Unit>> units;
  std::string_view size;
  Number throat;
  // The third row is the one that tells cutting from rounding: 20,083 is nearest to 20,1, yet 20,0
  // is expected. The other two nozzles, 10,711 and 18,533, give the same tenth either way.
  std::string_view nozzle;
  double flow;
  double mixing;
  double mixedTemperature;
  double heat;
  std::vector<std::string_view> lines;
  // The complete warning text when the installed size mixes too little. An empty value is a check
  // too: it demands that no such warning appears.
  std::optional<std::string_view> installedWarning;
};

void PrintTo(const InstalledRow& row, std::ostream* out) { *out << row.name; }

// The enumerators serve as array indices here, so their values must stay in step with the order of
// the texts and units arrays. With both lists empty the result is the first example itself.
SizingInputs WorkedExample(const InstalledRow& row) {
  SizingInputs inputs = first_example::Inputs();
  for (const auto& [edit, text] : row.texts) inputs.texts[static_cast<std::size_t>(edit)] = text;
  for (const auto& [list, unit] : row.units) inputs.units[static_cast<std::size_t>(list)] = unit;
  return inputs;
}

class InstalledElevator : public testing::TestWithParam<InstalledRow> {};

TEST_P(InstalledElevator, IsTheChosenSizeWithTheRoundedNozzleChecked) {
  const InstalledRow& row = GetParam();
  const SizingOutcome outcome = sizing::SizeElevator(WorkedExample(row));
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  ASSERT_TRUE(outcome.Installed());
  // The sizing:: qualifier is needed because the test fixture in this namespace is also called
  // InstalledElevator and would be found first.
  const sizing::InstalledElevator& installed = *outcome.Installed();
  EXPECT_EQ(installed.size, row.size);
  EXPECT_EQ(installed.throatDiameter, row.throat);
  EXPECT_EQ(installed.nozzleText, row.nozzle);
  // The tolerances follow the precision of the hand-worked figures: six decimals for flow, mixing
  // and heat, three for the temperature.
  EXPECT_NEAR(static_cast<double>(installed.waterFlow), row.flow, 1e-6);
  EXPECT_NEAR(static_cast<double>(installed.mixingCoefficient), row.mixing, 1e-6);
  // Both values are optional and are dereferenced below, so this has to be an assertion that ends
  // the test, not an expectation that lets it continue.
  ASSERT_TRUE(installed.mixedTemperature && installed.heatOutput);
  EXPECT_NEAR(static_cast<double>(*installed.mixedTemperature), row.mixedTemperature, 1e-3);
  EXPECT_NEAR(static_cast<double>(*installed.heatOutput), row.heat, 1e-6);
  EXPECT_EQ(installed.lines, std::vector<std::string>(row.lines.begin(), row.lines.end()));
  // The building's input is checked after the elevator to install.
  if (row.installedWarning) {
    EXPECT_NE(std::find(outcome.warnings.begin(), outcome.warnings.end(), *row.installedWarning),
              outcome.warnings.end());
  } else {
    // Looks for the one verb that belongs to the mixing warning instead of requiring an empty
    // list, so unrelated warnings about the same inputs do not fail the row.
    for (const std::string& warning : outcome.warnings) {
      EXPECT_EQ(warning.find("подмешивает"), std::string::npos) << warning;
    }
  }
}

// The last printed line of each row agrees with the usual formula 1,4 · h · (1 + u)², where u is
// the mixing of the installed elevator and not the design one. For the second row, with a pressure
// drop of 1,5, it gives 1,4 · 1,5 · 2,254662² = 10,675, printed as 10,68 m.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, InstalledElevator,
    testing::Values(
        InstalledRow{
            "First",
            {},
            {},
            "ЭН-00",
            15,
            "10,7",
            1.774132,
            0.755330,
            95.636,
            0.079836,
            {"Типоразмер элеватора: ЭН-00", "Диаметр горловины = 15,00 мм",
             "Диаметр сопла к расточке = 10,7 мм", "Расход сетевой воды через сопло = 1,77 т/час",
             "Коэффициент смешения = 0,76", "Температура воды после элеватора = 95,64 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 0,08 Гкал/час",
             "Необходимый перепад для работы элеватора = 4,31 м"},
            std::nullopt},
        InstalledRow{
            "Second",
            {{InputName::InPressure, "6"},
             {InputName::OutPressure, "4"},
             {InputName::TemprHigh, "130"},
             {InputName::HeatLoad, "1"},
             {InputName::PressureDrop, "1,5"}},
            {{UnitList::InPressure, Unit::KgfPerSquareCentimetre},
             {UnitList::OutPressure, Unit::KgfPerSquareCentimetre}},
            "ЭН-05",
            47,
            "18,5",
            16.608181,
            1.254662,
            96.612,
            0.996491,
            {"Типоразмер элеватора: ЭН-05", "Диаметр горловины = 47,00 мм",
             "Диаметр сопла к расточке = 18,5 мм", "Расход сетевой воды через сопло = 16,61 т/час",
             "Коэффициент смешения = 1,25", "Температура воды после элеватора = 96,61 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час",
             "Необходимый перепад для работы элеватора = 10,68 м"},
            std::nullopt},
        InstalledRow{
            "Third",
            {{InputName::InPressure, "0,4"},
             {InputName::OutPressure, "0,38"},
             {InputName::TemprHigh, "150"},
             {InputName::HeatLoad, "0,5"}},
            {{UnitList::InPressure, Unit::Megapascal}, {UnitList::OutPressure, Unit::Megapascal}},
            "ЭН-04",
            35,
            "20,0",
            6.198381,
            1.735394,
            99.246,
            0.495870,
            {"Типоразмер элеватора: ЭН-04", "Диаметр горловины = 35,00 мм",
             "Диаметр сопла к расточке = 20,0 мм", "Расход сетевой воды через сопло = 6,20 т/час",
             "Коэффициент смешения = 1,74", "Температура воды после элеватора = 99,25 °C",
             "Тепловая мощность при обратной воде 70,00 °C = 0,50 Гкал/час",
             "Необходимый перепад для работы элеватора = 10,48 м"},
            "Элеватор ЭН-04 с горловиной 35,00 мм подмешивает меньше расчетного: после "
            "него 99,25 °C вместо 95,00 °C"}),
    RowName{});

// The design mixed-water temperature moves the schedule's rule and the mixing with it: a 130/70
// building at 105 °C mixes (130 − 105)/(105 − 70) = 0,71.
struct DesignTemperatureRow {
  std::string_view name;
  Number designTemperature;
  std::string_view supply;
  std::string_view returnTemperature;
  std::optional<std::string_view> mixingLine;  // none when the schedule is refused
};

void PrintTo(const DesignTemperatureRow& row, std::ostream* out) { *out << row.name; }

class DesignTemperature : public testing::TestWithParam<DesignTemperatureRow> {};

TEST_P(DesignTemperature, SetsTheScheduleRuleAndTheMixing) {
  const DesignTemperatureRow& row = GetParam();
  SizingInputs inputs = first_example::Inputs();
  // The number goes in as text, written with the same separators the inputs are parsed with. Other
  // separators could make the field unreadable, and the refusal would then come from parsing and
  // not from the schedule.
  inputs.texts[static_cast<std::size_t>(InputName::MixedTemperature)] =
      sizing::FormatFixed2(row.designTemperature, inputs.separators);
  inputs.texts[static_cast<std::size_t>(InputName::TemprHigh)] = row.supply;
  inputs.texts[static_cast<std::size_t>(InputName::TemprLow)] = row.returnTemperature;
  const SizingOutcome outcome = sizing::SizeElevator(inputs);
  // A refused schedule must also leave no lines behind, so that no partial result is shown beside
  // the message.
  if (!row.mixingLine) {
    EXPECT_EQ(outcome.stop, Stop::Refusal);
    EXPECT_EQ(outcome.stopMessage, message::kTemperature);
    EXPECT_TRUE(outcome.lines.empty());
    return;
  }
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  EXPECT_EQ(outcome.lines[1], *row.mixingLine);
}

// Together the rows fix the limits 0 ≤ return < design ≤ supply. Supply equal to the design is
// accepted and mixes nothing, while return equal to the design would divide by zero and is
// refused. Just inside that limit, (130 − 105) / (105 − 104,99) gives 2500. With the return at
// zero, (90 − 80) / 80 = 0,125 is an exact half and prints as 0,13.
INSTANTIATE_TEST_SUITE_P(
    Edges, DesignTemperature,
    testing::Values(DesignTemperatureRow{"At105_130To70", 105, "130", "70",
                                         "Расчетный коэффициент смешения = 0,71"},
                    DesignTemperatureRow{"At105_SupplyAt105", 105, "105", "70",
                                         "Расчетный коэффициент смешения = 0,00"},
                    DesignTemperatureRow{"At105_SupplyBelow", 105, "104,99", "70", std::nullopt},
                    DesignTemperatureRow{"At105_ReturnAt105", 105, "130", "105", std::nullopt},
                    DesignTemperatureRow{"At105_ReturnJustBelow", 105, "130", "104,99",
                                         "Расчетный коэффициент смешения = 2500,00"},
                    DesignTemperatureRow{"At95_105To70", 95, "105", "70",
                                         "Расчетный коэффициент смешения = 0,40"},
                    DesignTemperatureRow{"At95_90To70", 95, "90", "70", std::nullopt},
                    DesignTemperatureRow{"At95_ReturnAt95", 95, "115", "95", std::nullopt},
                    DesignTemperatureRow{"At80_90To70", 80, "90", "70",
                                         "Расчетный коэффициент смешения = 1,00"},
                    DesignTemperatureRow{"At80_SupplyAt80", 80, "80", "70",
                                         "Расчетный коэффициент смешения = 0,00"},
                    DesignTemperatureRow{"At80_SupplyBelow", 80, "79,99", "70", std::nullopt},
                    DesignTemperatureRow{"At80_ReturnAt80", 80, "90", "80", std::nullopt},
                    DesignTemperatureRow{"At80_ReturnAtZero", 80, "90", "0",
                                         "Расчетный коэффициент смешения = 0,13"},
                    DesignTemperatureRow{"At80_ReturnBelowZero", 80, "90", "-0,01", std::nullopt}),
    RowName{});

// The hand-worked check (ЭН-05, 18,5 mm) gives 96,6115 °C: more than 3 % above a design of
// 93,79 °C (96,6037 °C), within it for 93,80 °C (96,614 °C).
struct ToleranceRow {
  std::string_view name;
  Number designTemperature;
  std::vector<std::string_view> warnings;
};

void PrintTo(const ToleranceRow& row, std::ostream* out) { *out << row.name; }

CheckInputs HandWorkedCheck() {
  CheckInputs inputs;
  hand_worked_check::TypeTexts(inputs);
  // The single Unit::None is the heat load's. A test that types a load must therefore set its unit
  // as well, unless the absent unit is what it is testing.
  inputs.units = {Unit::KgfPerSquareCentimetre, Unit::KgfPerSquareCentimetre, Unit::None,
                  Unit::MetreOfWater};
  inputs.separators = kCommaSpace;
  return inputs;
}

class MixesLessThanDesign : public testing::TestWithParam<ToleranceRow> {};

TEST_P(MixesLessThanDesign, FailsPastThreePerCent) {
  CheckInputs inputs = HandWorkedCheck();
  inputs.texts[static_cast<std::size_t>(InputName::MixedTemperature)] =
      sizing::FormatFixed2(GetParam().designTemperature, inputs.separators);
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  // Compares the whole list, so a row with no warnings also fails on any unrelated warning.
  EXPECT_EQ(outcome.warnings,
            std::vector<std::string>(GetParam().warnings.begin(), GetParam().warnings.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Tolerance, MixesLessThanDesign,
    testing::Values(ToleranceRow{"Design95", 95, {}}, ToleranceRow{"Within", 93.8_ext, {}},
                    ToleranceRow{"Past",
                                 93.79_ext,
                                 {"Элеватор ЭН-05 с горловиной 47,00 мм подмешивает меньше "
                                  "расчетного: после него 96,61 °C вместо 93,79 °C"}}),
    RowName{});

// The check calculation with a design load gives the nozzle the sizing would compute for it.
TEST(NozzleForLoad, IsTheSizingsNozzleForTheLoadAndItsBore) {
  CheckInputs inputs = HandWorkedCheck();
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = "1";
  inputs.units[static_cast<std::size_t>(UnitList::HeatLoad)] = Unit::GigacaloriePerHour;
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  ASSERT_EQ(outcome.lines.size(), 6U);
  EXPECT_EQ(outcome.lines.back(),
            "Диаметр сопла для расчетной нагрузки = 18,53 мм, к расточке 18,5 мм");
  ASSERT_TRUE(outcome.figures.NozzleForLoad);
  EXPECT_NEAR(static_cast<double>(*outcome.figures.NozzleForLoad), 18.532545238157758, 1e-12);
}

// The 150/70 building of 10 over 4 кгс/см² with its ЭН-03 installed: the load's nozzle works on
// twice the 21,504 m the design needs, and the orifice burns the rest of the 60 m, both as the
// sizing gives them; the check's own mixing passes both ways.
TEST(NozzleForLoad, LeavesTheSurplusHeadToAnOrifice) {
  CheckInputs inputs = HandWorkedCheck();
  for (const auto& [input, text] :
       std::initializer_list<std::pair<InputName, const char*>>{{InputName::InPressure, "10"},
                                                                {InputName::TemprHigh, "150"},
                                                                {InputName::HeatLoad, "0,35"},
                                                                {InputName::Size, "ЭН-03"},
                                                                {InputName::Nozzle, "7,8"}}) {
    inputs.texts[static_cast<std::size_t>(input)] = text;
  }
  inputs.units[static_cast<std::size_t>(UnitList::HeatLoad)] = Unit::GigacaloriePerHour;
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  ASSERT_EQ(outcome.lines.size(), 7U);
  EXPECT_EQ(outcome.lines[5], "Диаметр сопла для расчетной нагрузки = 7,84 мм, к расточке 7,8 мм");
  EXPECT_EQ(outcome.lines[6], "Дроссельная шайба перед элеватором: 1 × 10,3 мм, гасит 16,99 м");
  ASSERT_TRUE(outcome.orifice);
  EXPECT_EQ(outcome.orifice->boreText, "10,3");
}

// A throat of 15 mm is too small for this flow: (15 / 8,5)² / 16,608 − 1 is about −0,81. With
// negative mixing there is no mixed temperature or heat output, so those two lines and figures are
// absent. The load's nozzle does not depend on the installed throat and is still given. 1,163 MW
// equals 1 Gcal/h, hence the same 18,53 mm.
TEST(NozzleForLoad, IsGivenAlsoWhenTheElevatorDoesNotMix) {
  CheckInputs inputs = HandWorkedCheck();
  inputs.texts[static_cast<std::size_t>(InputName::Size)] = "ЭН-00";
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = "1,163";
  inputs.units[static_cast<std::size_t>(UnitList::HeatLoad)] = Unit::Megawatt;
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  ASSERT_EQ(outcome.lines.size(), 4U) << "head, flow, mixing and the load's nozzle";
  EXPECT_TRUE(outcome.lines.back().starts_with("Диаметр сопла для расчетной нагрузки = 18,53 мм"))
      << outcome.lines.back();
  EXPECT_FALSE(outcome.figures.MixedTemperature);
  EXPECT_FALSE(outcome.figures.HeatOutput);
}

struct LoadRefusalRow {
  std::string_view name;
  std::string_view load;
  Unit unit;
  std::string_view message;
};

void PrintTo(const LoadRefusalRow& row, std::ostream* out) { *out << row.name; }

class NozzleForLoadRefusal : public testing::TestWithParam<LoadRefusalRow> {};

TEST_P(NozzleForLoadRefusal, NamesTheLoad) {
  CheckInputs inputs = HandWorkedCheck();
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = GetParam().load;
  inputs.units[static_cast<std::size_t>(UnitList::HeatLoad)] = GetParam().unit;
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  EXPECT_EQ(outcome.stop, Stop::Refusal);
  EXPECT_EQ(outcome.stopMessage, GetParam().message);
  // Besides the message, the outcome identifies the input at fault, here the text field. A load
  // whose unit is not chosen names the unit list instead.
  EXPECT_EQ(outcome.refused, sizing::RefusedInput{InputName::HeatLoad});
}

// The first row fails in parsing, since a point is no decimal mark under these separators. The
// second is a readable number that is out of range, so it gets the load's own message.
INSTANTIATE_TEST_SUITE_P(
    Refusals, NozzleForLoadRefusal,
    testing::Values(LoadRefusalRow{"NotANumber", "1.5", Unit::GigacaloriePerHour,
                                   message::kNotANumber},
                    LoadRefusalRow{"Negative", "-1", Unit::GigacaloriePerHour, message::kHeatLoad}),
    RowName{});

TEST(NozzleForLoadRefusal, ALoadWithoutItsUnitIsAUnitNotChosen) {
  CheckInputs inputs = HandWorkedCheck();
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = "1";
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  EXPECT_EQ(outcome.stopMessage, message::kHeatLoadUnit);
  EXPECT_EQ(outcome.refused, sizing::RefusedInput{UnitList::HeatLoad});
}

// A field holding only spaces counts as empty: the check runs without a load, asks for no unit and
// prints its usual five lines.
TEST(NozzleForLoadRefusal, BlanksAreNoLoad) {
  CheckInputs inputs = HandWorkedCheck();
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = "  ";
  const CheckOutcome outcome = sizing::CheckInstalled(inputs);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  EXPECT_EQ(outcome.lines.size(), 5U);
}

}  // namespace
