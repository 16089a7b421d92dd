#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "reference_numbers.h"
#include "row_name.h"
#include "sizing/constants.h"
#include "sizing/units.h"

namespace {

using sizing::Number;
using sizing::UnitList;
using sizing_test::RowName;

struct ListRow {
  std::string_view name;
  UnitList list;
  std::vector<std::string_view> entries;
};

class UnitListEntries : public testing::TestWithParam<ListRow> {};

TEST_P(UnitListEntries, AreTheWindowsEntriesInTableOrder) {
  EXPECT_EQ(sizing::UnitEntries(GetParam().list), GetParam().entries);
}

// Only the entries after "no unit chosen" name a unit; anything past either end names none.
TEST_P(UnitListEntries, OnlyPositionsOfRealUnitsAreChosen) {
  const UnitList list = GetParam().list;
  const int size = static_cast<int>(GetParam().entries.size());
  for (const int position :
       {std::numeric_limits<int>::min(), -1, 0, size, size + 1, std::numeric_limits<int>::max()}) {
    EXPECT_FALSE(sizing::IsChosenUnit(list, position)) << "position " << position;
  }
  for (int position = 1; position < size; ++position) {
    EXPECT_TRUE(sizing::IsChosenUnit(list, position)) << "position " << position;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnitListEntries,
    testing::Values(
        ListRow{
            "InletPressure", UnitList::InPressure, {"Выберите величину", "Бар", "МПа", "кг/см2"}},
        ListRow{"OutletPressure",
                UnitList::OutPressure,
                {"Выберите величину", "Бар", "МПа", "кгс/см2"}},
        ListRow{"HeatLoad", UnitList::HeatLoad, {"Выберите величину", "МВт", "Гкал/час"}},
        ListRow{"Resistance", UnitList::PressureDrop, {"Выберите величину", "м в.стб."}}),
    RowName{});

struct FactorRow {
  std::string_view name;
  UnitList list;
  int position;
  std::string_view decimal;  // the stored factor is the extended value nearest to it
};

Number FactorAt(UnitList list, int position) {
  const auto index = static_cast<std::size_t>(position);
  return list == UnitList::HeatLoad ? sizing::HeatLoadFactors.at(index).gcalPerHourPerUnit
                                    : sizing::PressureFactors.at(index).metresOfWaterPerUnit;
}

class UnitFactors : public testing::TestWithParam<FactorRow> {};

TEST_P(UnitFactors, AreTheNearestExtendedValues) {
  const FactorRow& row = GetParam();
  EXPECT_EQ(FactorAt(row.list, row.position), sizing_test::NearestExtended(row.decimal));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, UnitFactors,
    testing::Values(FactorRow{"Bar", UnitList::InPressure, 1, "10.197448"},
                    FactorRow{"Megapascal", UnitList::InPressure, 2, "101.974477"},
                    FactorRow{"KgfPerSquareCentimetre", UnitList::InPressure, 3, "10.00028"},
                    FactorRow{"Megawatt", UnitList::HeatLoad, 1, "0.859845"},
                    FactorRow{"Gigacalorie", UnitList::HeatLoad, 2, "1"}),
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
        ConstantRow{"BarLimit", sizing::PressureFactors[1].workingPressureLimit, "16"},
        ConstantRow{"MegapascalLimit", sizing::PressureFactors[2].workingPressureLimit, "1.6"},
        ConstantRow{"KgfLimit", sizing::PressureFactors[3].workingPressureLimit, "16"}),
    RowName{});

TEST(SizeCatalogue, HoldsTheSevenSizesByAscendingThroat) {
  struct Size {
    std::string_view name;
    Number throat;
  };
  const std::vector<Size> expected{{"ЭН-00", 15}, {"ЭН-01", 20}, {"ЭН-02", 25}, {"ЭН-03", 30},
                                   {"ЭН-04", 35}, {"ЭН-05", 47}, {"ЭН-06", 59}};
  ASSERT_EQ(sizing::SizeCatalogue.size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(sizing::SizeCatalogue[row].Name, expected[row].name) << "row " << row;
    EXPECT_EQ(sizing::SizeCatalogue[row].Throat, expected[row].throat) << "row " << row;
  }
}

}  // namespace
