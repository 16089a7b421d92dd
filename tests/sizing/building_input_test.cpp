/*
 * Compares the sizing's saturation pressures, building checks and mixing reserve with published or
 * hand-worked figures. The first tests call the formulas and DesignWarnings directly; the later
 * ones type texts into the first worked example and run the whole sizing or check, so that reading
 * a text, refusing it and wording the result are covered too. Parameterised fixtures take their
 * rows from tables, and a row's name becomes the test's name. The tests share only constants and
 * helpers, so they may run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "first_worked_example.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/check_installed.h"
#include "sizing/design_checks.h"
#include "sizing/saturation.h"
#include "sizing/sizing.h"

// The building's input as a designer signs it: the return within the radiators' limit, the inlet
// high enough for the supply not to boil, the return above the building's height, and the reserve
// on the mixing coefficient.
namespace {

using sizing::InputName;
using sizing::Number;
using namespace sizing::literals;
using sizing_test::kCommaSpace;
using sizing_test::RowName;

// IAPWS-IF97's saturation pressures: the release's own verification values (table 35) at 300, 500
// and 600 K, and its values at 100, 130 and 150 °C, which Debian's python3-iapws gives to the same
// nine digits (tests/sizing/saturation_against_iapws.py compares them over the whole range).
struct SaturationRow {
  std::string_view name;
  Number kelvin;
  double megapascals;
};

// GoogleTest finds this overload by the type of its argument and prints the row's name in a
// failure, not the bytes of the struct. The other row types have one for the same reason.
void PrintTo(const SaturationRow& row, std::ostream* out) { *out << row.name; }

class SaturationPressure : public testing::TestWithParam<SaturationRow> {};

TEST_P(SaturationPressure, IsIf97sToNineDigits) {
  const SaturationRow& row = GetParam();
  // The qualification is needed: inside this namespace the bare name SaturationPressure is the
  // fixture class.
  const double computed = static_cast<double>(sizing::SaturationPressure(row.kelvin));
  // The ratio makes one bound serve pressures from 0.0035 to 12 MPa. Half a unit in the ninth
  // digit is at most 5e-9 of the value: for 0.101417978 it is 5e-10, or 4.93e-9 of it, which is
  // just within the bound.
  EXPECT_NEAR(computed / row.megapascals, 1, 5e-9) << computed;
}

INSTANTIATE_TEST_SUITE_P(If97, SaturationPressure,
                         testing::Values(SaturationRow{"Verification300K", 300, 0.353658941e-2},
                                         SaturationRow{"Verification500K", 500, 0.263889776e1},
                                         SaturationRow{"Verification600K", 600, 0.123443146e2},
                                         SaturationRow{"At100C", 373.15_ext, 0.101417978},
                                         SaturationRow{"At130C", 403.15_ext, 0.270259607},
                                         SaturationRow{"At150C", 423.15_ext, 0.476101381}),
                         RowName{});

// At 150 °C: p = 0,476101381 MPa, so (476,101381 − 101,325) kPa · 0,101974477 m/kPa + 5 m
// = 43,2176 m.
TEST(NonBoilingPressure, IsTheGaugeSaturationPressureAndTheReserveInMetres) {
  EXPECT_NEAR(static_cast<double>(sizing::NonBoilingPressure(150)), 43.21762545, 1e-7);
}

// One hundredth of a metre either side of each edge; the edge itself passes.
struct EdgeRow {
  std::string_view name;
  Number inlet;   // m
  Number outlet;  // m
  Number supply;  // °C
  std::optional<Number> height;
  std::vector<std::string_view> warnings;
};

void PrintTo(const EdgeRow& row, std::ostream* out) { *out << row.name; }

class BuildingInput : public testing::TestWithParam<EdgeRow> {};

TEST_P(BuildingInput, FailsPastItsEdges) {
  const EdgeRow& row = GetParam();
  sizing::DesignWarnings warnings(kCommaSpace);
  warnings.CheckBuildingInput(row.inlet, row.outlet, row.supply, row.height);
  // The whole list is compared, so an unexpected extra warning fails a row as surely as a missing
  // one. Texts() is called on the moved object, which is therefore not used again.
  EXPECT_EQ(std::move(warnings).Texts(),
            std::vector<std::string>(row.warnings.begin(), row.warnings.end()));
}

// The limit is kept at full precision so that a row can stand exactly on it. The rounded 43.22 m
// lies above the true 43.2176 m and would test no edge.
const Number kBoilsBelow = sizing::NonBoilingPressure(150);

// Each limit is tried on the edge and just past it on the failing side. AllThreeInOrder breaks
// three rules at once: 61 m is above the radiators' 60 m, 20 m is below the 43.22 m that water at
// 150 °C needs, and 61 m is below 60 + 5 = 65 m. From the critical temperature upwards even 1000 m
// of inlet pressure gives the warning that no pressure helps, while 373.94 °C still passes at 2300
// m.
INSTANTIATE_TEST_SUITE_P(
    Edges, BuildingInput,
    testing::Values(
        EdgeRow{"ReturnAt60", 80, 60, 130, std::nullopt, {}},
        EdgeRow{"ReturnBelow60", 80, 59.99_ext, 130, std::nullopt, {}},
        EdgeRow{"ReturnAbove60",
                80,
                60.01_ext,
                130,
                std::nullopt,
                {"Давление в обратном трубопроводе 60,01 м выше допустимого для чугунных "
                 "радиаторов 60 м"}},
        EdgeRow{"InletAtTheBoilingLimit", kBoilsBelow, 30, 150, std::nullopt, {}},
        EdgeRow{"InletAboveTheBoilingLimit", kBoilsBelow + 0.01_ext, 30, 150, std::nullopt, {}},
        EdgeRow{"InletBelowTheBoilingLimit",
                kBoilsBelow - 0.01_ext,
                30,
                150,
                std::nullopt,
                {"Давления на входе 43,21 м недостаточно, чтобы вода при 150,00 °C не вскипала: "
                 "нужно не менее 43,22 м"}},
        EdgeRow{"SupplyAtTheCriticalTemperature",
                1000,
                30,
                373.946_ext,
                std::nullopt,
                {"Вода при 373,95 °C не остается жидкой ни при каком давлении: это не ниже "
                 "критической температуры воды 373,946 °C"}},
        EdgeRow{"SupplyAboveTheCriticalTemperature",
                1000,
                30,
                400,
                std::nullopt,
                {"Вода при 400,00 °C не остается жидкой ни при каком давлении: это не ниже "
                 "критической температуры воды 373,946 °C"}},
        EdgeRow{"SupplyJustBelowTheCriticalTemperature", 2300, 30, 373.94_ext, std::nullopt, {}},
        EdgeRow{"NoHeightNoCheck", 80, 0, 130, std::nullopt, {}},
        EdgeRow{"ReturnAtHeightAndReserve", 80, 30, 130, 25, {}},
        EdgeRow{"ReturnBelowHeightAndReserve",
                80,
                29.99_ext,
                130,
                25,
                {"Давление в обратном трубопроводе 29,99 м меньше высоты здания 25,00 м с запасом "
                 "5 м: верхние приборы опорожнятся"}},
        EdgeRow{"AllThreeInOrder",
                20,
                61,
                150,
                60,
                {"Давление в обратном трубопроводе 61,00 м выше допустимого для чугунных "
                 "радиаторов 60 м",
                 "Давления на входе 20,00 м недостаточно, чтобы вода при 150,00 °C не вскипала: "
                 "нужно не менее 43,22 м",
                 "Давление в обратном трубопроводе 61,00 м меньше высоты здания 60,00 м с запасом "
                 "5 м: верхние приборы опорожнятся"}}),
    RowName{});

// Through the sizing and the check: the building's height is an input of both, read from its text;
// the figures are gauge pressures in metres, converted as the sizing converts them.
sizing::SizingInputs WithText(InputName input, std::string_view text) {
  sizing::SizingInputs inputs = first_example::Inputs();
  inputs.texts[static_cast<std::size_t>(input)] = text;
  return inputs;
}

TEST(BuildingHeight, IsCheckedByTheSizingAndTheCheckWhenGiven) {
  // 3,8 bar = 38,75 m over a 34 m building needs 39 m.
  const sizing::SizingOutcome sized =
      sizing::SizeElevator(WithText(InputName::BuildingHeight, "34"));
  // The sizing must have run to its end before back() is called: on an empty list of warnings that
  // call is undefined.
  ASSERT_EQ(sized.stop, sizing::Stop::None);
  EXPECT_EQ(sized.warnings.back(),
            "Давление в обратном трубопроводе 38,75 м меньше высоты здания 34,00 м с запасом 5 м: "
            "верхние приборы опорожнятся");
  // 33.75 m and the reserve of 5 m make 38.75 m, and 3.8 bar is 38.7503 m, just enough. The lists
  // are compared with those of the plain example, so warnings that the example may have of its own
  // do not matter.
  EXPECT_EQ(sizing::SizeElevator(WithText(InputName::BuildingHeight, "33,75")).warnings,
            sizing::SizeElevator(first_example::Inputs()).warnings)
      << "at its edge the check passes";

  sizing::CheckInputs check;
  hand_worked_check::TypeTexts(check);
  // The units are given by position, in the order of UnitList: inlet pressure, outlet pressure,
  // heat load, pressure drop. The heat load stays without a unit, as the check of an installed
  // elevator does not read it.
  check.units = {sizing::Unit::KgfPerSquareCentimetre, sizing::Unit::KgfPerSquareCentimetre,
                 sizing::Unit::None, sizing::Unit::MetreOfWater};
  check.separators = kCommaSpace;
  // The return of 4 kgf/cm² is 40.00 m and the building needs 40 + 5 = 45 m. The example gives no
  // warning without a height, so this must be the only one.
  check.texts[static_cast<std::size_t>(InputName::BuildingHeight)] = "40";
  const sizing::CheckOutcome checked = sizing::CheckInstalled(check);
  ASSERT_EQ(checked.stop, sizing::Stop::None);
  EXPECT_EQ(checked.warnings,
            std::vector<std::string>{"Давление в обратном трубопроводе 40,00 м меньше высоты "
                                     "здания 40,00 м с запасом 5 м: верхние приборы опорожнятся"});
}

// A unit typed after the figure is refused with the general message for a text that is not a
// number, and the refusal points at the height's own field. A text of blanks counts as no height,
// so the sizing goes on and gives the same warnings as without one.
TEST(BuildingHeight, ATextThatIsNoFigureIsRefusedAndBlanksAreNone) {
  const sizing::SizingOutcome refused =
      sizing::SizeElevator(WithText(InputName::BuildingHeight, "25 м"));
  EXPECT_EQ(refused.stop, sizing::Stop::Refusal);
  EXPECT_EQ(refused.stopMessage, sizing_test::message::kNotANumber);
  EXPECT_EQ(refused.refused, sizing::RefusedInput(InputName::BuildingHeight));
  EXPECT_EQ(sizing::SizeElevator(WithText(InputName::BuildingHeight, "  ")).warnings,
            sizing::SizeElevator(first_example::Inputs()).warnings);
}

// The reserve goes into u, and with it into the throat and the head the elevator needs. The first
// worked example: u = 1,15 · 20 / 25 = 0,92; dг = 8,5 · √((1 + 0,92) · 1,7778 · √(1 / 1)) =
// 15,704 mm; ΔH = 1,4 · 1 · 1,92² = 5,161 m. The 130/70 building (6 over 4 kgf/cm², 1 Gcal/h,
// 1,5 m): u = 1,15 · 35 / 25 = 1,61; dг = 8,5 · √(2,61 · 16,667 · √(1 / 1,5)) = 50,657 mm;
// ΔH = 1,4 · 1,5 · 2,61² = 14,305 m.
struct ReserveRow {
  std::string_view name;
  std::vector<std::pair<InputName, std::string_view>> texts;
  std::string_view mixingLine;
  std::string_view throatLine;
  double requiredHead;
};

void PrintTo(const ReserveRow& row, std::ostream* out) { *out << row.name; }

class MixingReserve : public testing::TestWithParam<ReserveRow> {};

TEST_P(MixingReserve, GoesIntoTheThroatAndTheRequiredHead) {
  const ReserveRow& row = GetParam();
  sizing::SizingInputs inputs = first_example::Inputs();
  // Fields that a row does not name keep the example's texts, and with them its units, since a row
  // changes no unit.
  for (const auto& [input, text] : row.texts) inputs.texts[static_cast<std::size_t>(input)] = text;
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  ASSERT_EQ(outcome.stop, sizing::Stop::None) << outcome.stopMessage;
  // The lines are found by their place: the mixing coefficient is the second and the throat the
  // fourth. A line added before them would move both.
  EXPECT_EQ(outcome.lines[1], row.mixingLine);
  EXPECT_EQ(outcome.lines[3], row.throatLine);
  ASSERT_TRUE(outcome.requiredHead);
  // The head is compared to 1e-9, far finer than the two decimals of the lines, so a coefficient
  // rounded for display and then used further would be caught here.
  EXPECT_NEAR(static_cast<double>(*outcome.requiredHead), row.requiredHead, 1e-9);
}

// The pressures do not enter the three expected figures. The flow comes from the load and the
// temperatures, 1000 / (130 − 70) = 16.667 t/h, and the throat and the head from that flow, the
// coefficient and the resistance of 1.5 m.
const std::vector<std::pair<InputName, std::string_view>> kBuilding130To70{
    {InputName::InPressure, "6"},     {InputName::OutPressure, "4"},
    {InputName::TemprHigh, "130"},    {InputName::HeatLoad, "1"},
    {InputName::PressureDrop, "1,5"}, {InputName::MixingReserve, "1,15"},
};

// A reserve of 1 leaves u = 20 / 25 = 0.80, so the needed head is 1.4 · 1.8² = 4.536 m, and the
// line then does not mention a reserve. With 1.15 the head grows to 1.4 · 1.92² = 5.16096 m.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, MixingReserve,
    testing::Values(ReserveRow{"FirstWorkedExample",
                               {{InputName::MixingReserve, "1,15"}},
                               "Расчетный коэффициент смешения = 0,92 с запасом 1,15",
                               "Диаметр горловины (камеры смешения) = 15,70 мм",
                               1.4 * 1.92 * 1.92},
                    ReserveRow{"FirstWorkedExampleWithoutReserve",
                               {{InputName::MixingReserve, "1"}},
                               "Расчетный коэффициент смешения = 0,80",
                               "Диаметр горловины (камеры смешения) = 15,21 мм",
                               4.536},
                    ReserveRow{"Building130To70", kBuilding130To70,
                               "Расчетный коэффициент смешения = 1,61 с запасом 1,15",
                               "Диаметр горловины (камеры смешения) = 50,66 мм",
                               1.4 * 1.5 * 2.61 * 2.61}),
    RowName{});

// The figures are compared with ==, not within a tolerance: a reserve of 1 must not change even
// the last bit, and an empty field must act as 1.
TEST(MixingReserve, OneOrEmptyKeepsEveryFigureBitForBit) {
  const sizing::SizingOutcome plain = sizing::SizeElevator(first_example::Inputs());
  for (const std::string_view text : {"", "1", "1,0"}) {
    const sizing::SizingOutcome reserved =
        sizing::SizeElevator(WithText(InputName::MixingReserve, text));
    EXPECT_EQ(reserved.lines, plain.lines) << text;
    EXPECT_EQ(reserved.figures.ThroatDiameter, plain.figures.ThroatDiameter) << text;
    EXPECT_EQ(reserved.requiredHead, plain.requiredHead) << text;
  }
}

// The upper limit belongs to the range: 1.3 passes and 1.31 does not. That 1 itself passes is
// shown by the test above. Zero and negative figures get the same message as those just outside,
// and the refusal names the reserve's field.
TEST(MixingReserve, IsRefusedOutsideOneToOnePointThree) {
  for (const std::string_view text : {"1,3", "1,2999"}) {
    EXPECT_EQ(sizing::SizeElevator(WithText(InputName::MixingReserve, text)).stop,
              sizing::Stop::None)
        << text;
  }
  for (const std::string_view text : {"0,99", "1,31", "0", "-1,15"}) {
    const sizing::SizingOutcome outcome =
        sizing::SizeElevator(WithText(InputName::MixingReserve, text));
    EXPECT_EQ(outcome.stop, sizing::Stop::Refusal) << text;
    EXPECT_EQ(outcome.stopMessage,
              "Неправильный запас к коэффициенту смешения: допускается от 1 до 1,3")
        << text;
    EXPECT_EQ(outcome.refused, sizing::RefusedInput(InputName::MixingReserve)) << text;
  }
}

}  // namespace
