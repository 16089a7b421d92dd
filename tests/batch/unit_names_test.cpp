#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "batch/unit_names.h"
#include "sizing/units.h"

namespace {

using sizing::UnitList;

constexpr UnitList kLists[] = {UnitList::InPressure, UnitList::OutPressure, UnitList::HeatLoad,
                               UnitList::PressureDrop};

// A table picks the same unit as the window's list would with the same text.
TEST(UnitNames, WindowTextsPickTheirOwnPositions) {
  for (const UnitList list : kLists) {
    const auto entries = sizing::UnitEntries(list);
    for (std::size_t position = 1; position < entries.size(); ++position) {
      EXPECT_EQ(batch::UnitPosition(list, entries[position]), static_cast<int>(position))
          << entries[position];
    }
  }
}

TEST(UnitNames, EitherSpellingOfKgfPerSquareCentimetreInEitherPressureColumn) {
  for (const UnitList list : {UnitList::InPressure, UnitList::OutPressure}) {
    EXPECT_EQ(batch::UnitPosition(list, "кг/см2"), 3);
    EXPECT_EQ(batch::UnitPosition(list, "кгс/см2"), 3);
  }
}

struct AsciiCase {
  UnitList list;
  std::string_view ascii;
  std::string_view windowText;
};

TEST(UnitNames, AsciiNamesInAnyCasePickTheWindowsUnit) {
  const AsciiCase cases[] = {
      {UnitList::InPressure, "bar", "Бар"},        {UnitList::OutPressure, "BAR", "Бар"},
      {UnitList::InPressure, "MPa", "МПа"},        {UnitList::OutPressure, "mpa", "МПа"},
      {UnitList::InPressure, "kgf/cm2", "кг/см2"}, {UnitList::OutPressure, "KGF/CM2", "кгс/см2"},
      {UnitList::HeatLoad, "MW", "МВт"},           {UnitList::HeatLoad, "gcal/H", "Гкал/час"},
      {UnitList::PressureDrop, "M", "м в.стб."},
  };
  for (const AsciiCase& unit : cases) {
    EXPECT_EQ(batch::UnitPosition(unit.list, unit.ascii),
              batch::UnitPosition(unit.list, unit.windowText))
        << unit.ascii;
    EXPECT_NE(batch::UnitPosition(unit.list, unit.ascii), 0) << unit.ascii;
  }
}

// The window's "no unit chosen": the row gets the window's own refusal.
TEST(UnitNames, EmptyUnknownOrOtherListsUnitsChooseNothing) {
  EXPECT_EQ(batch::UnitPosition(UnitList::InPressure, ""), 0);
  EXPECT_EQ(batch::UnitPosition(UnitList::InPressure, "psi"), 0);
  EXPECT_EQ(batch::UnitPosition(UnitList::InPressure, "Выберите величину"), 0);
  EXPECT_EQ(batch::UnitPosition(UnitList::InPressure, "MW"), 0);
  EXPECT_EQ(batch::UnitPosition(UnitList::HeatLoad, "bar"), 0);
  EXPECT_EQ(batch::UnitPosition(UnitList::HeatLoad, "мвт"), 0);  // Cyrillic is matched exactly
  EXPECT_EQ(batch::UnitPosition(UnitList::PressureDrop, "m в.стб."), 0);
  EXPECT_EQ(batch::UnitPosition(UnitList::PressureDrop, " m"), 0);
}

}  // namespace
