#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "first_worked_example.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/elevator_to_install.h"
#include "sizing/sizing.h"
#include "x87.h"

namespace {

using namespace sizing::literals;
using sizing::InputName;
using sizing::Number;
using sizing::SizingInputs;
using sizing::SizingOutcome;
using sizing::Stop;
using sizing::Unit;
using sizing::UnitList;
using sizing_test::kCommaSpace;
using sizing_test::RowName;

constexpr std::string_view kMixingPump =
    "Ни один типоразмер каталога не дает расчетного смешения: нужен насос смешения";

using Texts = std::vector<std::pair<InputName, std::string_view>>;

// The defaults with the given texts, the pressures in кгс/см².
SizingInputs Building(const Texts& texts, Unit pressureUnit = Unit::KgfPerSquareCentimetre) {
  SizingInputs inputs = first_example::Inputs();
  for (const auto& [input, text] : texts) inputs.texts[static_cast<std::size_t>(input)] = text;
  inputs.units[static_cast<std::size_t>(UnitList::InPressure)] = pressureUnit;
  inputs.units[static_cast<std::size_t>(UnitList::OutPressure)] = pressureUnit;
  return inputs;
}

// 6 over 4 кгс/см², 130/70, 1 Гкал/час, 1,5 m, worked by hand in exact decimals:
//   G = 1000 / 60 = 16,6667 t/h, u = 35 / 25 = 1,4, H = 2 · 10,00028 = 20,00056 m;
//   Hтр = 1,4 · 1,5 · 2,4² = 12,096 m, twice that 24,192 m above H: Hс = H, no orifice;
//   nozzle 9,6 · ⁴√(16,6667² / 20,00056) = 18,5325 → 18,5 mm; throat 48,58: ЭН-05 and ЭН-06;
//   ЭН-05: G' = (18,5 / 9,6)² · √20,00056 = 16,608181, u' = (47 / 8,5)² · √1,5 / G' − 1 = 1,254662,
//          τ3' = (130 + 70 u') / (1 + u') = 96,6115 °C, within 95 ± 3 % (92,15 … 97,85),
//          Hтр' = 1,4 · 1,5 · 2,254662² = 10,6754 m: it passes and is the one to install;
//   ЭН-06: u' = 2,552955, τ3' = 86,887 °C, Hтр' = 26,509 m.
const SizingInputs kFirstWorkedExample = Building({{InputName::InPressure, "6"},
                                                   {InputName::OutPressure, "4"},
                                                   {InputName::TemprHigh, "130"},
                                                   {InputName::HeatLoad, "1"},
                                                   {InputName::PressureDrop, "1,5"}});

// 10 over 4 кгс/см², 150/70, 0,35 Гкал/час, 1,5 m:
//   G = 350 / 80 = 4,375 t/h, u = 55 / 25 = 2,2, H = 60,00168 m; Hтр = 1,4 · 1,5 · 3,2² = 21,504 m;
//   Hс = 2 · 21,504 = 43,008 m, the orifice burns ΔHш = 16,99368 m:
//   dш = 10 · ⁴√(4,375² / 16,99368) = 10,302 → 10,3 mm;
//   nozzle 9,6 · ⁴√(4,375² / 43,008) = 7,8411 → 7,8 mm; throat 28,74: ЭН-02 and ЭН-03;
//   ЭН-02: G' = (7,8 / 9,6)² · √43,008 = 4,329337, u' = (25 / 8,5)² · √1,5 / G' − 1 = 1,447183,
//          τ3' = (150 + 70 u') / (1 + u') = 102,6907 °C, above 97,85: it mixes too little;
//   ЭН-03: u' = 2,523943, τ3' = 92,7018 °C, Hтр' = 1,4 · 1,5 · 3,523943² = 26,0782 m < 43,008.
const SizingInputs kHighHead150To70 = Building({{InputName::InPressure, "10"},
                                                {InputName::OutPressure, "4"},
                                                {InputName::TemprHigh, "150"},
                                                {InputName::HeatLoad, "0,35"},
                                                {InputName::PressureDrop, "1,5"}});

double Figure(Number value) { return static_cast<double>(value); }

TEST(HandWorked, TheVerdictsEN05PassesWithoutAnOrifice) {
  const SizingOutcome outcome = sizing::SizeElevator(kFirstWorkedExample);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  ASSERT_EQ(outcome.candidates.size(), 2U);
  const sizing::InstalledElevator& en05 = outcome.candidates[0];
  const sizing::InstalledElevator& en06 = outcome.candidates[1];
  EXPECT_EQ(en05.size, "ЭН-05");
  EXPECT_EQ(en06.size, "ЭН-06");
  EXPECT_NEAR(Figure(en05.nozzleHead), 20.00056, 1e-9);
  EXPECT_EQ(en05.nozzleText, "18,5");
  EXPECT_EQ(en06.nozzleText, "18,5");
  EXPECT_NEAR(Figure(*en05.mixedTemperature), 96.6115, 1e-4);
  EXPECT_NEAR(Figure(en05.requiredHead), 10.6754, 1e-4);
  EXPECT_NEAR(Figure(*en06.mixedTemperature), 86.887, 1e-3);
  EXPECT_TRUE(en05.Passes());
  EXPECT_FALSE(en06.Passes());
  EXPECT_EQ(outcome.toInstall, 0U);
  EXPECT_FALSE(outcome.orifice);
  EXPECT_FALSE(outcome.verdictSizeLine);
  EXPECT_FALSE(outcome.installNote) << "the verdict's size, as it stands, is the one to install";
  EXPECT_TRUE(outcome.warnings.empty());
}

TEST(HandWorked, TheLargerEN03PassesBehindAnOrifice) {
  const SizingOutcome outcome = sizing::SizeElevator(kHighHead150To70);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  EXPECT_EQ(outcome.lines.back(), "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-02")
      << "the verdict stays as the size rule gives it";
  ASSERT_EQ(outcome.candidates.size(), 2U);
  const sizing::InstalledElevator& en02 = outcome.candidates[0];
  const sizing::InstalledElevator& en03 = outcome.candidates[1];
  EXPECT_NEAR(Figure(en02.nozzleHead), 43.008, 1e-12);
  EXPECT_EQ(en02.nozzleText, "7,8");
  EXPECT_NEAR(Figure(en02.waterFlow), 4.329337, 1e-6);
  EXPECT_NEAR(Figure(*en02.mixedTemperature), 102.6907, 1e-4);
  EXPECT_EQ(en02.firstFault, sizing::InstallFault::MixesLess);
  EXPECT_NEAR(Figure(*en03.mixedTemperature), 92.7018, 1e-4);
  EXPECT_NEAR(Figure(en03.requiredHead), 26.0782, 1e-4);
  EXPECT_TRUE(en03.Passes());
  EXPECT_EQ(outcome.toInstall, 1U);

  ASSERT_TRUE(outcome.orifice);
  EXPECT_EQ(outcome.orifice->count, 1);
  EXPECT_EQ(outcome.orifice->boreText, "10,3");
  EXPECT_NEAR(Figure(outcome.orifice->headEach), 16.99368, 1e-9);
  EXPECT_FALSE(outcome.orifice->unburntHead);

  EXPECT_EQ(en03.lines,
            (std::vector<std::string>{
                "Типоразмер элеватора: ЭН-03", "Диаметр горловины = 30,00 мм",
                "Диаметр сопла к расточке = 7,8 мм",
                "Дроссельная шайба перед элеватором: 1 × 10,3 мм, гасит 16,99 м",
                "Расход сетевой воды через сопло = 4,33 т/час", "Коэффициент смешения = 2,52",
                "Температура воды после элеватора = 92,70 °C",
                "Тепловая мощность при обратной воде 70,00 °C = 0,35 Гкал/час",
                "Необходимый перепад для работы элеватора = 26,08 м"}));
  EXPECT_EQ(outcome.verdictSizeLine, "ЭН-02 по подбору: после него 102,69 °C вместо 95,00 °C");
  EXPECT_EQ(outcome.installNote,
            "К установке ЭН-03, сопло 7,8 мм, дроссельная шайба 1 × 10,3 мм: ЭН-02 по подбору "
            "подмешивает меньше расчетного, 102,69 °C вместо 95,00 °C");
  EXPECT_TRUE(outcome.warnings.empty()) << "the design closes";
}

// What each kind of building gets to install.
struct ChoiceRow {
  std::string_view name;
  SizingInputs inputs;
  std::vector<std::string_view> candidates;
  std::optional<std::string_view> installed;
  bool advice = false;
  std::optional<int> orifices = std::nullopt;
};

void PrintTo(const ChoiceRow& row, std::ostream* out) { *out << row.name; }

class ElevatorToInstall : public testing::TestWithParam<ChoiceRow> {};

TEST_P(ElevatorToInstall, IsTheFirstSizeThatPassesOrElseTheNearest) {
  const ChoiceRow& row = GetParam();
  const SizingOutcome outcome = sizing::SizeElevator(row.inputs);
  ASSERT_EQ(outcome.stop, Stop::None) << outcome.stopMessage;
  std::vector<std::string_view> sizes;
  for (const sizing::InstalledElevator& candidate : outcome.candidates) {
    sizes.push_back(candidate.size);
  }
  EXPECT_EQ(sizes, row.candidates);
  const sizing::InstalledElevator* const installed = outcome.Installed();
  EXPECT_EQ(installed ? std::optional(installed->size) : std::nullopt, row.installed);
  if (installed) {
    // The failed checks of the elevator to install end the sizing's, then the advice if any.
    std::vector<std::string> tail = installed->warnings;
    if (row.advice) tail.emplace_back(kMixingPump);
    ASSERT_GE(outcome.warnings.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), outcome.warnings.rbegin()));
  }
  EXPECT_EQ(!outcome.warnings.empty() && outcome.warnings.back() == kMixingPump, row.advice);
  EXPECT_EQ(outcome.orifice ? std::optional(outcome.orifice->count) : std::nullopt, row.orifices);
}

INSTANTIATE_TEST_SUITE_P(
    Buildings, ElevatorToInstall,
    testing::Values(
        ChoiceRow{"VerdictsSizePasses", kFirstWorkedExample, {"ЭН-05", "ЭН-06"}, "ЭН-05"},
        ChoiceRow{"OnlyTheLargerPasses", kHighHead150To70, {"ЭН-02", "ЭН-03"}, "ЭН-03", false, 1},
        // A throat of 25,16 mm at a head just above the design's: ЭН-02 with its nozzle cut down
        // mixes a hair more than the design and needs 2,43 m of the 2,42; ЭН-03 far more. ЭН-02
        // gives 94,93 °C, the nearer.
        ChoiceRow{"NeitherPassesTheNearestAndTheAdvice",
                  Building({{InputName::InPressure, "123,736"},
                            {InputName::OutPressure, "100"},
                            {InputName::TemprHigh, "130"},
                            {InputName::HeatLoad, "0,12"},
                            {InputName::PressureDrop, "0,3"}},
                           Unit::Kilopascal),
                  {"ЭН-02", "ЭН-03"},
                  "ЭН-02",
                  true},
        // The verdict's ЭН-04 mixes too little (99,25 °C), ЭН-05 too much (86,22 °C); the head is
        // already short of the design's own need, which the sizing's check says once.
        ChoiceRow{"NeitherPassesTheNearestWithoutAdvice",
                  Building({{InputName::InPressure, "0,4"},
                            {InputName::OutPressure, "0,38"},
                            {InputName::TemprHigh, "150"},
                            {InputName::HeatLoad, "0,5"}},
                           Unit::Megapascal),
                  {"ЭН-04", "ЭН-05"},
                  "ЭН-04"},
        // A throat of 13,74 mm: the verdict names no size, ЭН-00 is the only one near.
        ChoiceRow{"ThroatBelowEN00",
                  Building({{InputName::InPressure, "6"},
                            {InputName::OutPressure, "3"},
                            {InputName::PressureDrop, "1,5"}},
                           Unit::Bar),
                  {"ЭН-00"},
                  "ЭН-00",
                  false,
                  1},
        // A throat of 108,62 mm: no catalogue size passes its flow.
        ChoiceRow{"ThroatAboveEN06",
                  Building({{InputName::InPressure, "10"},
                            {InputName::OutPressure, "4"},
                            {InputName::TemprHigh, "150"},
                            {InputName::HeatLoad, "5"},
                            {InputName::PressureDrop, "1,5"}}),
                  {"ЭН-06"},
                  "ЭН-06",
                  true,
                  1},
        ChoiceRow{"NothingToMix",
                  Building({{InputName::InPressure, "6"},
                            {InputName::OutPressure, "4"},
                            {InputName::TemprHigh, "95"},
                            {InputName::HeatLoad, "1"},
                            {InputName::PressureDrop, "1,5"}}),
                  {},
                  std::nullopt}),
    RowName{});

TEST(ElevatorToInstall, AThroatBelowEN00NamesWhatToInstallWithoutAVerdictsSize) {
  const SizingOutcome outcome = sizing::SizeElevator(Building({{InputName::InPressure, "6"},
                                                               {InputName::OutPressure, "3"},
                                                               {InputName::PressureDrop, "1,5"}},
                                                              Unit::Bar));
  EXPECT_FALSE(outcome.verdictSizeLine);
  EXPECT_EQ(outcome.installNote, "К установке ЭН-00, сопло 6,6 мм, дроссельная шайба 1 × 6,5 мм");
}

// The nozzle works on the inlet's head up to twice the design's need, exactly twice included.
struct NozzleHeadRow {
  std::string_view name;
  Number availableHead;
  Number requiredHead;
  Number nozzleHead;
};

void PrintTo(const NozzleHeadRow& row, std::ostream* out) { *out << row.name; }

class NozzleHead : public testing::TestWithParam<NozzleHeadRow> {};

TEST_P(NozzleHead, IsTheInletsUpToTwiceTheNeed) {
  const NozzleHeadRow& row = GetParam();
  EXPECT_EQ(sizing::NozzleHead(row.availableHead, row.requiredHead), row.nozzleHead);
  EXPECT_EQ(
      sizing::OrificeFor(4.375_ext, row.availableHead - row.nozzleHead, kCommaSpace).has_value(),
      row.availableHead > row.nozzleHead);
}

Number JustAbove(Number value) {
  return x87::ToNumber(
      std::nextafter(x87::FromNumber(value), std::numeric_limits<long double>::max()));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, NozzleHead,
    testing::Values(NozzleHeadRow{"BelowTheNeed", 2, 4.5_ext, 2},
                    NozzleHeadRow{"BelowTwice", 20, 12.096_ext, 20},
                    NozzleHeadRow{"ExactlyTwice", 43.008_ext, 21.504_ext, 43.008_ext},
                    NozzleHeadRow{"AHairAboveTwice", JustAbove(43.008_ext), 21.504_ext, 43.008_ext},
                    NozzleHeadRow{"FarAbove", 60, 21.504_ext, 43.008_ext}),
    RowName{});

// An orifice narrower than 3 mm clogs: the surplus is shared by up to three in series.
//   G = 1 t/h, ΔH = 160 m: one of 10 · 160^−¼ = 2,81 mm; two of 80 m each, 3,34 → 3,3 mm;
//   ΔH = 300 m: one 2,40, two 2,86, three of 100 m each 3,162 → 3,1 mm;
//   G = 0,1 t/h, ΔH = 20 m: three of 6,67 m would be 1,97 mm; three of 3,0 mm each burn
//   0,1² · (10 / 3)⁴ = 1,234568 m and leave 20 − 3,703704 = 16,296296 m.
struct OrificeRow {
  std::string_view name;
  Number waterFlow;
  Number surplusHead;
  int count;
  std::string_view bore;
  double headEach;
  std::optional<double> unburnt;
  std::vector<std::string_view> lines;
};

void PrintTo(const OrificeRow& row, std::ostream* out) { *out << row.name; }

class Orifice : public testing::TestWithParam<OrificeRow> {};

TEST_P(Orifice, IsNeverNarrowerThan3mm) {
  const OrificeRow& row = GetParam();
  const std::optional<sizing::Orifice> orifice =
      sizing::OrificeFor(row.waterFlow, row.surplusHead, kCommaSpace);
  ASSERT_TRUE(orifice);
  EXPECT_EQ(orifice->count, row.count);
  EXPECT_EQ(orifice->boreText, row.bore);
  EXPECT_NEAR(Figure(orifice->headEach), row.headEach, 1e-6);
  EXPECT_EQ(orifice->unburntHead.has_value(), row.unburnt.has_value());
  if (row.unburnt) {
    EXPECT_NEAR(Figure(*orifice->unburntHead), *row.unburnt, 1e-6);
  }
  EXPECT_EQ(orifice->lines, std::vector<std::string>(row.lines.begin(), row.lines.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Series, Orifice,
    testing::Values(
        OrificeRow{"One",
                   4.375_ext,
                   16.99368_ext,
                   1,
                   "10,3",
                   16.99368,
                   std::nullopt,
                   {"Дроссельная шайба перед элеватором: 1 × 10,3 мм, гасит 16,99 м"}},
        OrificeRow{"Two",
                   1,
                   160,
                   2,
                   "3,3",
                   80,
                   std::nullopt,
                   {"Дроссельные шайбы перед элеватором: 2 × 3,3 мм, гасит каждая 80,00 м"}},
        OrificeRow{"Three",
                   1,
                   300,
                   3,
                   "3,1",
                   100,
                   std::nullopt,
                   {"Дроссельные шайбы перед элеватором: 3 × 3,1 мм, гасит каждая 100,00 м"}},
        OrificeRow{"ThreeOfTheSmallestAndTheHeadLeft",
                   0.1_ext,
                   20,
                   3,
                   "3,0",
                   1.2345679,
                   16.2962963,
                   {"Дроссельные шайбы перед элеватором: 3 × 3,0 мм, гасит каждая 1,23 м",
                    "Не погашено шайбами: 16,30 м"}}),
    RowName{});

// A bored nozzle can be enlarged, never made smaller: cut down to its tenth, and a figure that
// reads as a tenth stays on it, an ulp below it included; never below 3 mm.
struct BoreRow {
  std::string_view name;
  Number nozzle;
  std::string_view bore;
};

void PrintTo(const BoreRow& row, std::ostream* out) { *out << row.name; }

class NozzleCutDown : public testing::TestWithParam<BoreRow> {};

TEST_P(NozzleCutDown, ToItsTenth) {
  EXPECT_EQ(sizing::NozzleToBore(GetParam().nozzle, kCommaSpace), GetParam().bore);
}

Number JustBelow(Number value) {
  return x87::ToNumber(std::nextafter(x87::FromNumber(value), 0.0L));
}

INSTANTIATE_TEST_SUITE_P(Tenths, NozzleCutDown,
                         testing::Values(BoreRow{"ExactlyOnATenth", 18.5_ext, "18,5"},
                                         BoreRow{"AnUlpBelowATenth", JustBelow(18.5_ext), "18,5"},
                                         BoreRow{"ADecimalTenth", 18.3_ext, "18,3"},
                                         BoreRow{"AHundredthBelow", 18.49_ext, "18,4"},
                                         BoreRow{"NearlyTheNextTenth", 7.8411_ext, "7,8"},
                                         BoreRow{"BelowTheSmallest", 2.2_ext, "3,0"}),
                         RowName{});

}  // namespace
