/*
 * Holds the texts of four unit lists and the lookup behind them to each other: the position of a
 * text in its list must give the unit that text names, and a position without a unit must give
 * Unit::None.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <vector>

#include "main/unit_lists.h"

namespace {

using sizing::Unit;
using sizing::UnitList;

struct ListCase {
  UnitList list;
  std::vector<std::string_view> entries;
  std::vector<Unit> units;  // at positions 1 on
};

// The lists show the window's units only: the kilo units of tables and the page stay out.
TEST(UnitLists, PositionsPickTheUnitsTheirEntriesName) {
  const ListCase cases[] = {
      {UnitList::InPressure,
       {"Выберите величину", "Бар", "МПа", "кг/см2"},
       {Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre}},
      {UnitList::OutPressure,
       {"Выберите величину", "Бар", "МПа", "кгс/см2"},
       {Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre}},
      {UnitList::HeatLoad,
       {"Выберите величину", "МВт", "Гкал/час"},
       {Unit::Megawatt, Unit::GigacaloriePerHour}},
      {UnitList::PressureDrop, {"Выберите величину", "м в.стб."}, {Unit::MetreOfWater}},
  };
  for (const ListCase& list : cases) {
    EXPECT_EQ(mainwindow::UnitEntries(list.list), list.entries);
    // Position 0 holds the prompt, so entries is one longer than units: in HeatLoad, units[1]
    // belongs to position 2, Гкал/час.
    for (std::size_t at = 0; at < list.units.size(); ++at) {
      EXPECT_EQ(mainwindow::UnitAt(list.list, static_cast<int>(at) + 1), list.units[at]);
    }
    // The first position past the end, 2 for PressureDrop. Of the others, -1 is also what a
    // QComboBox reports with nothing chosen.
    const int size = static_cast<int>(list.entries.size());
    for (const int position : {std::numeric_limits<int>::min(), -1, 0, size, size + 1,
                               std::numeric_limits<int>::max()}) {
      EXPECT_EQ(mainwindow::UnitAt(list.list, position), Unit::None) << "position " << position;
    }
  }
}

}  // namespace
