/*
 * Checks that the two functions behind a unit list agree: UnitEntries gives the texts shown and
 * UnitAt turns a chosen position back into a unit. Each test passes a table of the four inputs'
 * lists to one helper, which compares the texts and then walks the positions. The Offer argument
 * is passed to both calls, because it changes how long a list is and so which positions are valid.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <vector>

#include "sizing/units.h"

namespace {

using sizing::Offer;
using sizing::Unit;
using sizing::UnitList;

struct ListCase {
  UnitList list;
  std::vector<std::string_view> entries;
  // One element fewer than entries, whose first text is the prompt: units[0] belongs to
  // entries[1].
  std::vector<Unit> units;  // at positions 1 on
};

void ExpectPositionsPickTheUnitsTheirEntriesName(Offer offer, const std::vector<ListCase>& cases) {
  for (const ListCase& list : cases) {
    EXPECT_EQ(sizing::UnitEntries(list.list, offer), list.entries);
    for (std::size_t at = 0; at < list.units.size(); ++at) {
      // Shifts the index past the prompt: for the inlet pressure, at = 1 asks for position 2 and
      // expects Megapascal.
      EXPECT_EQ(sizing::UnitAt(list.list, static_cast<int>(at) + 1, offer), list.units[at]);
    }
    // Counts the prompt too, so with four entries positions 1 to 3 are valid, while 4 and 5 must
    // give None. The int extremes catch a lookup that shifts or narrows the position before
    // checking its range.
    const int size = static_cast<int>(list.entries.size());
    for (const int position : {std::numeric_limits<int>::min(), -1, 0, size, size + 1,
                               std::numeric_limits<int>::max()}) {
      EXPECT_EQ(sizing::UnitAt(list.list, position, offer), Unit::None) << "position " << position;
    }
  }
}

// The window's lists show its units only: the kilo units of tables and the page stay out.
TEST(UnitLists, PositionsPickTheUnitsTheirEntriesName) {
  ExpectPositionsPickTheUnitsTheirEntriesName(
      Offer::WindowLists,
      {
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
      });
}

// The page's lists add the kilo units after the window's; its resistance stays in metres, the
// other resistance units being for tables.
TEST(UnitLists, PagePositionsPickTheUnitsTheirEntriesName) {
  ExpectPositionsPickTheUnitsTheirEntriesName(
      Offer::PageLists,
      {
          {UnitList::InPressure,
           {"Выберите величину", "Бар", "МПа", "кг/см2", "кПа"},
           {Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre, Unit::Kilopascal}},
          {UnitList::OutPressure,
           {"Выберите величину", "Бар", "МПа", "кгс/см2", "кПа"},
           {Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre, Unit::Kilopascal}},
          {UnitList::HeatLoad,
           {"Выберите величину", "МВт", "Гкал/час", "кВт"},
           {Unit::Megawatt, Unit::GigacaloriePerHour, Unit::Kilowatt}},
          {UnitList::PressureDrop, {"Выберите величину", "м в.стб."}, {Unit::MetreOfWater}},
      });
}

}  // namespace
