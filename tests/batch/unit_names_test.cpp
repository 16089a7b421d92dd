/*
 * Checks that batch::UnitNamed turns a written unit into the Unit of the list it is asked about,
 * and gives Unit::None for a text that list does not accept. Both tests walk a table of list, text
 * and expected unit and share no state, so a further spelling needs just one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "batch/unit_names.h"
#include "sizing/units.h"

namespace {

using sizing::Unit;
using sizing::UnitList;

// The list belongs to each case because the same text can count in one list and not in another:
// "MW" is Unit::Megawatt under HeatLoad and Unit::None under InPressure.
struct NameCase {
  UnitList list;
  std::string_view text;
  Unit unit;
};

TEST(UnitNames, NameTheirUnit) {
  const NameCase cases[] = {
      // The window's own texts, either spelling of kgf/cm² in either pressure column.
      {UnitList::InPressure, "Бар", Unit::Bar},
      {UnitList::OutPressure, "МПа", Unit::Megapascal},
      {UnitList::InPressure, "кг/см2", Unit::KgfPerSquareCentimetre},
      {UnitList::InPressure, "кгс/см2", Unit::KgfPerSquareCentimetre},
      {UnitList::OutPressure, "кг/см2", Unit::KgfPerSquareCentimetre},
      {UnitList::OutPressure, "кгс/см2", Unit::KgfPerSquareCentimetre},
      {UnitList::HeatLoad, "МВт", Unit::Megawatt},
      {UnitList::HeatLoad, "Гкал/час", Unit::GigacaloriePerHour},
      {UnitList::PressureDrop, "м в.стб.", Unit::MetreOfWater},
      // ASCII names in any letter case.
      {UnitList::InPressure, "bar", Unit::Bar},
      {UnitList::OutPressure, "BAR", Unit::Bar},
      {UnitList::InPressure, "MPa", Unit::Megapascal},
      {UnitList::OutPressure, "mpa", Unit::Megapascal},
      {UnitList::InPressure, "kgf/cm2", Unit::KgfPerSquareCentimetre},
      {UnitList::OutPressure, "KGF/CM2", Unit::KgfPerSquareCentimetre},
      {UnitList::HeatLoad, "MW", Unit::Megawatt},
      {UnitList::HeatLoad, "gcal/H", Unit::GigacaloriePerHour},
      {UnitList::PressureDrop, "M", Unit::MetreOfWater},
      // The kilo units of tables and the page.
      {UnitList::InPressure, "кПа", Unit::Kilopascal},
      {UnitList::OutPressure, "KPA", Unit::Kilopascal},
      {UnitList::HeatLoad, "кВт", Unit::Kilowatt},
      {UnitList::HeatLoad, "kw", Unit::Kilowatt},
  };
  for (const NameCase& name : cases) {
    // EXPECT lets the loop go on after a mismatch, and the printed text tells which row failed.
    EXPECT_EQ(batch::UnitNamed(name.list, name.text), name.unit) << name.text;
  }
}

// No unit: the row gets the window's own refusal of a unit not chosen.
TEST(UnitNames, EmptyUnknownOrOtherQuantitiesUnitsNameNone) {
  // The last two rows are near misses: one has a Latin "m" before the Cyrillic "в.стб.", the other
  // a leading space, so neither lookalike letters nor blanks are forgiven.
  const NameCase cases[] = {
      {UnitList::InPressure, "", Unit::None},
      {UnitList::InPressure, "psi", Unit::None},
      {UnitList::InPressure, "Выберите величину", Unit::None},
      {UnitList::InPressure, "MW", Unit::None},
      {UnitList::HeatLoad, "bar", Unit::None},
      {UnitList::HeatLoad, "кПа", Unit::None},
      {UnitList::PressureDrop, "m в.стб.", Unit::None},
      {UnitList::PressureDrop, " m", Unit::None},
  };
  for (const NameCase& name : cases) {
    EXPECT_EQ(batch::UnitNamed(name.list, name.text), name.unit) << name.text;
  }
}

}  // namespace
