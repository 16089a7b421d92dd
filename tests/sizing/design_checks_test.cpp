/*
 * Tests the design checks at two levels. Parameterized rows pass hand-made figures straight to
 * CheckDesign and compare the complete list of warnings, mostly with a value exactly on a limit
 * and its nearest extended neighbour beyond it. The later tests put typed texts through
 * SizeElevator, starting from the worked example's inputs and overwriting a few of them, so
 * reading, calculation, verdict and checks run together. Figures print with two decimals while the
 * comparisons use full precision, so a warning can show the same number on both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "first_worked_example.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/design_checks.h"
#include "sizing/sizing.h"
#include "x87.h"

namespace {

using sizing::DesignFigures;
using sizing::Number;
using sizing::Separators;
using namespace sizing::literals;
using sizing_test::kCommaSpace;
using sizing_test::RowName;

constexpr sizing::Unit kBar = sizing::Unit::Bar;
constexpr sizing::Unit kMegapascal = sizing::Unit::Megapascal;
constexpr sizing::Unit kKgfPerCm2 = sizing::Unit::KgfPerSquareCentimetre;
constexpr sizing::Unit kKilopascal = sizing::Unit::Kilopascal;

// Steps to the next extended value through long double, so a row sits one last bit past a limit.
// The step is taken towards the largest finite value, so the result never becomes infinite.
Number JustAbove(Number value) {
  return x87::ToNumber(
      std::nextafter(x87::FromNumber(value), std::numeric_limits<long double>::max()));
}
// Steps towards zero, which is downwards for the positive figures used here; a negative value
// would move up and zero would stay zero.
Number JustBelow(Number value) {
  return x87::ToNumber(std::nextafter(x87::FromNumber(value), 0.0L));
}

// A design that passes every check: with a mixing coefficient of 1 and a resistance of 0,25 m the
// required head is exactly the factor 1,4, so a row can put the head on either side of it to the
// last bit.
constexpr DesignFigures kSound{
    .availableHead = 20,
    .pressureDrop = 0.25_ext,
    .mixingCoefficient = 1,
    .throatDiameter = 30,
    .nozzleDiameter = 10,
    .inletPressureAsTyped = 6,
    .inletUnit = kBar,
    .supplyTemperature = 130,
};

// One design and the exact warnings it must give, in order; an empty list means the design passes.
// The views point at string literals, so they stay valid while the test framework keeps the rows.
struct CheckRow {
  std::string_view name;
  DesignFigures figures;
  std::vector<std::string_view> warnings;
  // Defaults to the decimal comma the expected texts are written with; a row that sets another
  // separator must spell its figures to match.
  Separators separators = kCommaSpace;
};

DesignFigures Sound() { return kSound; }

// The limit to test around is 1,4 m, because the sound design needs 1,4 × 0,25 × (1 + 1)² = 1,4.
// Changing the resistance or the mixing in kSound would move that limit away from the rows.
DesignFigures WithHead(Number head) {
  DesignFigures figures = kSound;
  figures.availableHead = head;
  return figures;
}

// Throat first, then nozzle. Rows about the throat keep the nozzle at 10 mm, at least 3 mm and
// below both throat limits, so that no nozzle warning joins in.
DesignFigures WithDiameters(Number throat, Number nozzle) {
  DesignFigures figures = kSound;
  figures.throatDiameter = throat;
  figures.nozzleDiameter = nozzle;
  return figures;
}

// Keeps the pressure in its typed unit, since the limit is a round figure in each unit and not one
// converted value. 16 kgf/cm2 is about 15,69 bar, so a single limit of 16 bar would miss the row
// just above 16 kgf/cm2.
DesignFigures WithInlet(Number pressure, sizing::Unit unit) {
  DesignFigures figures = kSound;
  figures.inletPressureAsTyped = pressure;
  figures.inletUnit = unit;
  return figures;
}

// Sets both figures because the warning quotes both, though the coefficient alone decides: at 95
// °C the smallest subnormal coefficient passes, while 0 warns even at 151 °C. A coefficient of 0
// also lowers the required head to 1,4 × 0,25 = 0,35 m, so the head check stays quiet.
DesignFigures WithMixing(Number mixingCoefficient, Number supplyTemperature) {
  DesignFigures figures = kSound;
  figures.mixingCoefficient = mixingCoefficient;
  figures.supplyTemperature = supplyTemperature;
  return figures;
}

// The coefficient stays 1 whatever the temperature, so these rows reach the temperature limit
// without a mixing warning.
DesignFigures WithSupply(Number temperature) {
  DesignFigures figures = kSound;
  figures.supplyTemperature = temperature;
  return figures;
}

class DesignChecks : public testing::TestWithParam<CheckRow> {};

// Comparing whole lists makes a missing, an extra or a misplaced warning fail the row, as well as
// a wrong text.
TEST_P(DesignChecks, FailWithTheirTextsInOrder) {
  const CheckRow& row = GetParam();
  const sizing::DesignVerdict verdict = sizing::CheckDesign(row.figures, row.separators);
  EXPECT_EQ(verdict.warnings, std::vector<std::string>(row.warnings.begin(), row.warnings.end()));
}

// The limits themselves pass: a head equal to the required one, throats of 15 and 59 mm, a nozzle
// of 3 mm, the highest inlet and supply. The exception is a nozzle equal to the throat, which
// fails. A throat cannot be both above 59 mm and below 15 mm, so the order of the warnings is
// spread over two rows with several failures. In the overflow row the resistance 1e4932 is still
// finite, but 1,4 × 1e4932 × 4 passes the largest extended value, about 1,19e4932, and the text
// must then show +Inf.
INSTANTIATE_TEST_SUITE_P(
    Edges, DesignChecks,
    testing::Values(
        CheckRow{"SoundDesign", Sound(), {}},
        CheckRow{"HeadJustBelowRequired",
                 WithHead(JustBelow(1.4_ext)),
                 {"Располагаемого перепада недостаточно: 1,40 м при необходимых 1,40 м"}},
        CheckRow{"HeadEqualToRequired", WithHead(1.4_ext), {}},
        CheckRow{"HeadJustAboveRequired", WithHead(JustAbove(1.4_ext)), {}},
        CheckRow{"Throat59", WithDiameters(59, 10), {}},
        CheckRow{"ThroatJustAbove59",
                 WithDiameters(JustAbove(59), 10),
                 {"Горловина 59,00 мм больше, чем у самого крупного элеватора ЭН-06 (59,00 мм)"}},
        CheckRow{
            "NozzleJustBelow3", WithDiameters(30, JustBelow(3)), {"Сопло 3,00 мм меньше 3 мм"}},
        CheckRow{"NozzleExactly3", WithDiameters(30, 3), {}},
        CheckRow{"NozzleEqualToThroat",
                 WithDiameters(20, 20),
                 {"Сопло 20,00 мм не меньше горловины 20,00 мм"}},
        CheckRow{"NozzleJustBelowThroat", WithDiameters(20, JustBelow(20)), {}},
        CheckRow{"Inlet16Bar", WithInlet(16, kBar), {}},
        CheckRow{"InletJustAbove16Bar",
                 WithInlet(JustAbove(16), kBar),
                 {"Давление на входе 16,00 Бар выше допустимого для элеватора 16,00 Бар"}},
        CheckRow{"Inlet1_6Megapascal", WithInlet(1.6_ext, kMegapascal), {}},
        CheckRow{"InletJustAbove1_6Megapascal",
                 WithInlet(JustAbove(1.6_ext), kMegapascal),
                 {"Давление на входе 1,60 МПа выше допустимого для элеватора 1,60 МПа"}},
        CheckRow{"Inlet16Kgf", WithInlet(16, kKgfPerCm2), {}},
        CheckRow{"InletJustAbove16Kgf",
                 WithInlet(JustAbove(16), kKgfPerCm2),
                 {"Давление на входе 16,00 кг/см2 выше допустимого для элеватора 16,00 кг/см2"}},
        CheckRow{"Inlet1600Kilopascal", WithInlet(1600, kKilopascal), {}},
        CheckRow{"InletJustAbove1600Kilopascal",
                 WithInlet(JustAbove(1600), kKilopascal),
                 {"Давление на входе 1600,00 кПа выше допустимого для элеватора 1600,00 кПа"}},
        CheckRow{"Supply150", WithSupply(150), {}},
        CheckRow{"SupplyJustAbove150",
                 WithSupply(JustAbove(150)),
                 {"Температура сетевой воды 150,00 °C выше допустимой для элеватора 150,00 °C"}},
        CheckRow{"ThroatJustBelow15",
                 WithDiameters(JustBelow(15), 10),
                 {"Горловина 15,00 мм меньше, чем у самого малого элеватора ЭН-00 (15,00 мм)"}},
        CheckRow{"Throat15", WithDiameters(15, 10), {}},
        CheckRow{"NoMixing",
                 WithMixing(0, 95),
                 {"Коэффициент смешения 0,00: при температуре сетевой воды 95,00 °C "
                  "подмешивание не требуется"}},
        CheckRow{"LeastMixing", WithMixing(std::numeric_limits<Number>::denorm_min(), 95), {}},
        CheckRow{"RequiredHeadOverflowsToInfinity",
                 DesignFigures{.availableHead = 20,
                               .pressureDrop = 1e4932_ext,
                               .mixingCoefficient = 1,
                               .throatDiameter = 30,
                               .nozzleDiameter = 10,
                               .inletPressureAsTyped = 6,
                               .inletUnit = kBar,
                               .supplyTemperature = 130},
                 {"Располагаемого перепада недостаточно: 20,00 м при необходимых +Inf м"}},
        CheckRow{"EveryPossibleFailureInOrder",
                 DesignFigures{.availableHead = 1,
                               .pressureDrop = 1,
                               .mixingCoefficient = 0,
                               .throatDiameter = 60,
                               .nozzleDiameter = 2,
                               .inletPressureAsTyped = 17,
                               .inletUnit = kBar,
                               .supplyTemperature = 151},
                 {"Располагаемого перепада недостаточно: 1,00 м при необходимых 1,40 м",
                  "Горловина 60,00 мм больше, чем у самого крупного элеватора ЭН-06 (59,00 мм)",
                  "Сопло 2,00 мм меньше 3 мм",
                  "Давление на входе 17,00 Бар выше допустимого для элеватора 16,00 Бар",
                  "Температура сетевой воды 151,00 °C выше допустимой для элеватора 150,00 °C",
                  "Коэффициент смешения 0,00: при температуре сетевой воды 151,00 °C "
                  "подмешивание не требуется"}},
        CheckRow{"TheOtherFailuresInOrder",
                 DesignFigures{.availableHead = 20,
                               .pressureDrop = 1,
                               .mixingCoefficient = 0,
                               .throatDiameter = 14,
                               .nozzleDiameter = 14,
                               .inletPressureAsTyped = 6,
                               .inletUnit = kBar,
                               .supplyTemperature = 95},
                 {"Сопло 14,00 мм не меньше горловины 14,00 мм",
                  "Горловина 14,00 мм меньше, чем у самого малого элеватора ЭН-00 (15,00 мм)",
                  "Коэффициент смешения 0,00: при температуре сетевой воды 95,00 °C "
                  "подмешивание не требуется"}},
        CheckRow{"FiguresWithTheUsersSeparator",
                 WithDiameters(20, 20),
                 {"Сопло 20.00 мм не меньше горловины 20.00 мм"},
                 sizing_test::kPointComma}),
    RowName{});

// Expects 1,4 × 2 × (1 + 0,5)² = 6,3 m. The sum, its square 2,25 and the doubling are exact in
// binary, so just the product of 1,4 and 2,25 rounds, and the exact comparison holds in whichever
// order the factors are multiplied.
TEST(RequiredHead, IsOnePointFourTimesTheResistanceTimesTheSquaredMixedFlow) {
  DesignFigures figures = kSound;
  figures.pressureDrop = 2;
  figures.mixingCoefficient = 0.5_ext;
  EXPECT_EQ(sizing::CheckDesign(figures, kCommaSpace).requiredHead, 1.4_ext * 2 * 2.25_ext);
}

// The checks as a whole run gives them: only after the verdict, on the unrounded figures.
using first_example::Inputs;

TEST(SizeElevatorChecks, TheDefaultsLackHeadAndNothingElse) {
  const sizing::SizingOutcome outcome = sizing::SizeElevator(Inputs());
  ASSERT_EQ(outcome.fittingSizes, 1);
  // The text rounds the required 4,536 m to 4,54; the unrounded figure is checked separately
  // below.
  EXPECT_EQ(outcome.warnings,
            std::vector<std::string>{"Располагаемого перепада недостаточно: 2,04 м при необходимых "
                                     "4,54 м"});
  // The head is optional in the outcome, so it must be known to be present before it is
  // dereferenced.
  ASSERT_TRUE(outcome.requiredHead);
  EXPECT_NEAR(static_cast<double>(*outcome.requiredHead), 4.536, 1e-12);
}

// A heat load of 10 pushes the computed throat to 170 mm, far beyond the 59 mm of the largest
// size. The sizing still completes and names ЭН-06, and it is left to the warnings to say that
// this elevator will not do the job.
TEST(SizeElevatorChecks, AThroatPastTheCatalogueStillGetsTheLargestSizeAndAWarning) {
  sizing::SizingInputs inputs = Inputs();
  // The texts are indexed by the numeric value of InputName, so the enumerators and the array must
  // keep the same order.
  inputs.texts[static_cast<std::size_t>(sizing::InputName::HeatLoad)] = "10";
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  // The count follows the computed throat and not the mixing: 170 mm gives 7 here although no size
  // mixes as designed, and 13,74 mm gives 0 in the test of a throat below the catalogue.
  EXPECT_EQ(outcome.fittingSizes, 7);
  EXPECT_EQ(outcome.lines.back(), "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-06");
  // Stops the test on any other count, because the lines below index up to the fourth warning.
  ASSERT_EQ(outcome.warnings.size(), 4U);
  EXPECT_EQ(outcome.warnings[1],
            "Горловина 170,00 мм больше, чем у самого крупного элеватора ЭН-06 (59,00 мм)");
  EXPECT_EQ(outcome.warnings[2],
            "Сопло 119,70 мм слишком велико для горловины 59,00 мм: элеватор не подмешивает")
      << "the elevator to install, ЭН-06 alone with the nozzle to bore, mixes nothing";
  EXPECT_EQ(outcome.warnings[3],
            "Ни один типоразмер каталога не дает расчетного смешения: нужен насос смешения");
}

// Covers two ways to stop: an outlet pressure of 4, and a load of 1e4930, itself still below the
// largest extended value. Either way the outcome must carry neither a required head nor warnings,
// so a caller has to test the head before using it.
TEST(SizeElevatorChecks, ARunStoppedEarlyHasNone) {
  sizing::SizingInputs refused = Inputs();
  refused.texts[static_cast<std::size_t>(sizing::InputName::OutPressure)] = "4";
  sizing::SizingInputs faulted = Inputs();
  faulted.texts[static_cast<std::size_t>(sizing::InputName::HeatLoad)] = "1e4930";
  for (const sizing::SizingInputs& inputs : {refused, faulted}) {
    const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
    EXPECT_NE(outcome.stop, sizing::Stop::None);
    EXPECT_FALSE(outcome.requiredHead);
    EXPECT_TRUE(outcome.warnings.empty());
  }
}

// The smallest size's throat, as the inlet of 6 bar over 3 bar with a small load gives it: the
// verdict names no size, and the warning says why; ЭН-00, the one to install, mixes more than the
// design.
TEST(SizeElevatorChecks, AThroatBelowTheCatalogueIsToldWhyNoSizeFits) {
  // The computed throat of 13,74 mm is smaller than the 15 mm of ЭН-00. The larger throat draws in
  // more of the cooler return water, hence 90,57 °C where 95 °C was designed. No head warning is
  // expected, as 3 bar of difference is about 30 m of water.
  sizing::SizingInputs inputs = Inputs();
  inputs.texts[static_cast<std::size_t>(sizing::InputName::InPressure)] = "6";
  inputs.texts[static_cast<std::size_t>(sizing::InputName::OutPressure)] = "3";
  inputs.texts[static_cast<std::size_t>(sizing::InputName::PressureDrop)] = "1,5";
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  EXPECT_EQ(outcome.fittingSizes, 0);
  EXPECT_EQ(outcome.warnings,
            (std::vector<std::string>{
                "Горловина 13,74 мм меньше, чем у самого малого элеватора ЭН-00 (15,00 мм)",
                "Элеватор ЭН-00 с горловиной 15,00 мм подмешивает больше расчетного: после него "
                "90,57 °C вместо 95,00 °C"}));
}

// The mixing coefficient is exactly 0 only at a supply of exactly 95 °C, which has no elevator to
// install; the next extended value above it already mixes, however little. With the defaults'
// load over 25 K the design is otherwise sound, but the verdict's ЭН-00, its throat below the
// computed one, passes less than its nozzle and mixes nothing, and the larger ЭН-01, the nearer
// of the two, mixes too much and needs more head than the inlet's.
struct SupplyRow {
  // The supply is kept as typed text, so that reading the last digit belongs to what the row
  // tests.
  std::string_view name;
  std::string_view supplyText;
  std::vector<std::string_view> warnings;
};

class SupplyAtTheMixedTemperature : public testing::TestWithParam<SupplyRow> {};

// The stop is asserted first, since a run stopped early has no warnings and the comparison would
// then hide the real cause.
TEST_P(SupplyAtTheMixedTemperature, WarnsOnlyWhenNothingIsMixed) {
  sizing::SizingInputs inputs = Inputs();
  inputs.texts[static_cast<std::size_t>(sizing::InputName::TemprHigh)] = GetParam().supplyText;
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  ASSERT_EQ(outcome.stop, sizing::Stop::None);
  EXPECT_EQ(outcome.warnings,
            std::vector<std::string>(GetParam().warnings.begin(), GetParam().warnings.end()));
}

// The two figures for ЭН-01 agree with each other. With return water at 70 °C, 25 K below 95, a
// mixture of 84,31 °C means a coefficient of (95 − 84,31) / (84,31 − 70) ≈ 0,747, and 1,4 × 1,747²
// ≈ 4,27 m for a resistance of 1 m.
INSTANTIATE_TEST_SUITE_P(
    Edges, SupplyAtTheMixedTemperature,
    testing::Values(SupplyRow{"Exactly95",
                              "95",
                              {"Коэффициент смешения 0,00: при температуре сетевой воды 95,00 °C "
                               "подмешивание не требуется"}},
                    SupplyRow{"OneUlpAbove95",
                              "95,0000000000000000069",
                              {"Для ЭН-01 располагаемого перепада недостаточно: 2,04 м при "
                               "необходимых 4,27 м",
                               "Элеватор ЭН-01 с горловиной 20,00 мм подмешивает больше "
                               "расчетного: после него 84,31 °C вместо 95,00 °C"}}),
    RowName{});

// Guards the row above: were the text read as plain 95, that row would repeat the first one.
// Between 64 and 128 extended values lie 2^-57 ≈ 6,94e-18 apart, so the typed excess of 6,9e-18
// rounds to exactly one step.
TEST(SupplyAtTheMixedTemperature, TheTextOneUlpAbove95IsTheNextExtendedValue) {
  EXPECT_EQ(sizing::ParseNumber("95,0000000000000000069", kCommaSpace), JustAbove(Number{95}));
}

// Every figure is the extended value of its decimal: a coefficient typed as a double is off in
// the 17th digit, which a nozzle of 19 integer digits shows.
TEST(SizeElevatorPrecision, TheNozzleOfASubnormalHeadHasItsNineteenDigits) {
  // Both pressures are normal numbers, but their difference of 0,5e-4932 falls below the smallest
  // normal one, about 3,36e-4932, and so is held with fewer bits.
  sizing::SizingInputs inputs = Inputs();
  inputs.texts[static_cast<std::size_t>(sizing::InputName::InPressure)] = "4e-4932";
  inputs.texts[static_cast<std::size_t>(sizing::InputName::OutPressure)] = "3,5e-4932";
  inputs.texts[static_cast<std::size_t>(sizing::InputName::HeatLoad)] = "10";
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  ASSERT_EQ(outcome.stop, sizing::Stop::None);
  // The nozzle lies between 2^63 and 2^64, where neighbouring extended values differ by exactly 1,
  // so an error in the last bit already changes the last digit compared. Comparing the start of
  // the line leaves what follows these digits unchecked.
  EXPECT_TRUE(outcome.lines[4].starts_with("Диаметр сопла (воронки) = 9523566095217409753"))
      << outcome.lines[4];
}

}  // namespace
