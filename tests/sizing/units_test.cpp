/*
 * Compares the unit tables and the constants of the procedure with decimals written out as text.
 * Each of the three parameterized suites has a row type, an empty fixture that carries the row, a
 * test body and a list of rows. Factors and constants are compared with what NearestExtended makes
 * of the decimal text, and unit names with the exact text of each input's list. FactorOf and
 * LimitOf fetch the stored values from the unit tables. RowName supplies the test names for all
 * three suites.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "reference_numbers.h"
#include "row_name.h"
#include "sizing/catalogue.h"
#include "sizing/constants.h"
#include "sizing/units.h"

namespace {

using sizing::Number;
using sizing::Unit;
using sizing::UnitList;
using sizing_test::RowName;

// The decimal is text rather than a number so that NearestExtended does the conversion; a plain
// floating literal would already be rounded to double before the comparison.
struct FactorRow {
  std::string_view name;
  Unit unit;
  std::string_view decimal;  // the stored factor is the extended value nearest to it
};

// Looks among the heat loads first and falls back to the pressures, which lets one table of rows
// cover both quantities. Bar, for instance, is no heat load, so the first lookup gives null and
// the second finds 10.197448. This relies on no unit belonging to both quantities, and on callers
// passing a unit of one of them, since the second result is dereferenced unchecked.
Number FactorOf(Unit unit) {
  if (const sizing::UnitRow* row = sizing::FindUnit(sizing::Quantity::HeatLoad, unit))
    return row->factor;
  return sizing::FindUnit(sizing::Quantity::Pressure, unit)->factor;
}

class UnitFactors : public testing::TestWithParam<FactorRow> {};

TEST_P(UnitFactors, AreTheNearestExtendedValues) {
  EXPECT_EQ(FactorOf(GetParam().unit), sizing_test::NearestExtended(GetParam().decimal));
}

// The kilo units are a thousandth of the mega units exactly: their decimals are the mega units'
// shifted by three places, not a rounded division of the stored values.
INSTANTIATE_TEST_SUITE_P(Tables, UnitFactors,
                         testing::Values(FactorRow{"Bar", Unit::Bar, "10.197448"},
                                         FactorRow{"Megapascal", Unit::Megapascal, "101.974477"},
                                         FactorRow{"KgfPerSquareCentimetre",
                                                   Unit::KgfPerSquareCentimetre, "10.00028"},
                                         FactorRow{"Kilopascal", Unit::Kilopascal, "0.101974477"},
                                         FactorRow{"Megawatt", Unit::Megawatt, "0.859845"},
                                         FactorRow{"Gigacalorie", Unit::GigacaloriePerHour, "1"},
                                         FactorRow{"Kilowatt", Unit::Kilowatt, "0.000859845"}),
                         RowName{});

// The name labels the test, so it must be unique within the suite and hold only characters
// GoogleTest allows in a test name, which excludes spaces.
struct NameRow {
  std::string_view name;
  UnitList list;
  Unit unit;
  std::string_view text;  // empty: the input takes no such unit
};

// The instantiation prefix makes the full suite name Lists/UnitNames, so a filter on plain
// UnitNames does not select these rows.
class UnitNames : public testing::TestWithParam<NameRow> {};

TEST_P(UnitNames, AreSpelledAsEachInputsListHasThem) {
  const NameRow& row = GetParam();
  EXPECT_EQ(sizing::UnitName(row.list, row.unit), row.text);
  // Unit::None has to be excluded by hand: its text is the prompt "Выберите величину", not empty,
  // yet it measures nothing. A real unit with a text, such as Bar for the inlet, expects true;
  // Megawatt for the inlet has an empty text and expects false.
  EXPECT_EQ(sizing::Measures(row.list, row.unit), row.unit != Unit::None && !row.text.empty());
}

// The same unit is spelled "кг/см2" for the inlet and "кгс/см2" for the outlet. The rows pin that
// difference, so making the two lists uniform would fail here.
INSTANTIATE_TEST_SUITE_P(
    Lists, UnitNames,
    testing::Values(
        NameRow{"NoUnit", UnitList::InPressure, Unit::None, "Выберите величину"},
        NameRow{"InletBar", UnitList::InPressure, Unit::Bar, "Бар"},
        NameRow{"InletKgf", UnitList::InPressure, Unit::KgfPerSquareCentimetre, "кг/см2"},
        NameRow{"OutletKgf", UnitList::OutPressure, Unit::KgfPerSquareCentimetre, "кгс/см2"},
        NameRow{"OutletKilopascal", UnitList::OutPressure, Unit::Kilopascal, "кПа"},
        NameRow{"HeatLoadGcal", UnitList::HeatLoad, Unit::GigacaloriePerHour, "Гкал/час"},
        NameRow{"HeatLoadKilowatt", UnitList::HeatLoad, Unit::Kilowatt, "кВт"},
        NameRow{"Resistance", UnitList::PressureDrop, Unit::MetreOfWater, "м в.стб."},
        NameRow{"MegawattIsNoPressure", UnitList::InPressure, Unit::Megawatt, ""},
        NameRow{"BarIsNoHeatLoad", UnitList::HeatLoad, Unit::Bar, ""},
        NameRow{"BarIsNoResistance", UnitList::PressureDrop, Unit::Bar, ""},
        NameRow{"MetreIsNoPressure", UnitList::OutPressure, Unit::MetreOfWater, ""}),
    RowName{});

struct ConstantRow {
  std::string_view name;
  Number value;
  std::string_view decimal;
};

class SizingConstants : public testing::TestWithParam<ConstantRow> {};

// A literal without the L suffix is a double and differs from its decimal in the 17th digit; this
// compares every constant bit for bit with the correctly rounded extended value.
TEST_P(SizingConstants, AreTheNearestExtendedValues) {
  EXPECT_TRUE(
      sizing_test::SameNumber(GetParam().value, sizing_test::NearestExtended(GetParam().decimal)));
}

// Only pressure units have a row to find here; the result is dereferenced without a check, so pass
// no other kind.
Number LimitOf(Unit unit) {
  return sizing::FindUnit(sizing::Quantity::Pressure, unit)->workingPressureLimit;
}

// 1.4, 9.6 and 1.6 have no exact binary form, so these rows reveal a value that went through
// double; 8.5 and the whole numbers are exact in either type. The bar, megapascal and kilopascal
// limits are one pressure in three units: 16 bar is 1.6 MPa or 1600 kPa. The kgf/cm² limit is also
// 16, a round figure of its own and not a conversion, so don't derive it from the others.
INSTANTIATE_TEST_SUITE_P(
    Procedure, SizingConstants,
    testing::Values(
        ConstantRow{"MixedWaterTemperature", sizing::constant::kMixedWaterTemperature, "95"},
        ConstantRow{"FlowFactor", sizing::constant::kFlowFactor, "1000"},
        ConstantRow{"ThroatCoefficient", sizing::constant::kThroatCoefficient, "8.5"},
        ConstantRow{"NozzleCoefficient", sizing::constant::kNozzleCoefficient, "9.6"},
        ConstantRow{"RequiredHeadFactor", sizing::constant::kRequiredHeadFactor, "1.4"},
        ConstantRow{"SmallestNozzle", sizing::constant::kSmallestNozzle, "3"},
        ConstantRow{"HighestSupplyTemperature", sizing::constant::kHighestSupplyTemperature, "150"},
        ConstantRow{"BarLimit", LimitOf(Unit::Bar), "16"},
        ConstantRow{"MegapascalLimit", LimitOf(Unit::Megapascal), "1.6"},
        ConstantRow{"KgfLimit", LimitOf(Unit::KgfPerSquareCentimetre), "16"},
        ConstantRow{"KilopascalLimit", LimitOf(Unit::Kilopascal), "1600"}),
    RowName{});

}  // namespace
