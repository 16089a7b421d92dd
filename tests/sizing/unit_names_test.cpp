/*
 * Checks how a typed unit spelling becomes a Unit, and what the calculation then does with that
 * Unit. The first two tests run tables through UnitNamed, one of spellings an input accepts and
 * one of those it turns down with Unit::None. The next ties a spelling that could mean two units
 * to the question put to the user, and compares the calorie factors exactly. The last follows a
 * resistance from its unit text through UnitNamed and ResistanceInMetres to the formatted figure.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sizing/calculation.h"
#include "sizing/number.h"
#include "sizing/units.h"

namespace {

using sizing::Unit;
using sizing::UnitList;
using namespace sizing::literals;

// One lookup and its expected answer. The text views a string literal, which lives as long as the
// program, so the row needs no copy of it.
struct NameCase {
  // The input is part of the question, since the same text can be a unit for one input and nothing
  // for another: "кПа" gives Kilopascal for InPressure and PressureDrop but None for HeatLoad.
  UnitList list;
  std::string_view text;
  Unit unit;
};

// Spellings that differ by little must stay apart here. "м вод. ст." is MetreOfWater while "мм
// вод. ст." is MillimetreOfWater, a thousandfold difference, and "ккал/ч", "Мкал/ч" and "Гкал/ч"
// are a thousandfold apart from one to the next. Loosening the matching for one row can therefore
// break its neighbour.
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
      // The usual other spellings, Cyrillic in either letter case, with or without blanks.
      {UnitList::InPressure, "бар", Unit::Bar},
      {UnitList::OutPressure, "БАР", Unit::Bar},
      {UnitList::InPressure, "мпа", Unit::Megapascal},
      {UnitList::OutPressure, "МПА", Unit::Megapascal},
      {UnitList::InPressure, "кгс/см²", Unit::KgfPerSquareCentimetre},
      {UnitList::OutPressure, "КГС/СМ²", Unit::KgfPerSquareCentimetre},
      {UnitList::InPressure, "кг/см²", Unit::KgfPerSquareCentimetre},
      {UnitList::OutPressure, "КГ/СМ2", Unit::KgfPerSquareCentimetre},
      {UnitList::InPressure, "кпа", Unit::Kilopascal},
      // Old documents: gauge atmospheres are kgf/cm², loads in kilo- and megacalories an hour.
      {UnitList::InPressure, "ати", Unit::KgfPerSquareCentimetre},
      {UnitList::OutPressure, "АТ", Unit::KgfPerSquareCentimetre},
      {UnitList::InPressure, "кгс/кв. см", Unit::KgfPerSquareCentimetre},
      {UnitList::HeatLoad, "ккал/ч", Unit::KilocaloriePerHour},
      {UnitList::HeatLoad, "Ккал/час", Unit::KilocaloriePerHour},
      {UnitList::HeatLoad, "Мкал/ч", Unit::MegacaloriePerHour},
      {UnitList::HeatLoad, "mcal/h", Unit::MegacaloriePerHour},
      {UnitList::OutPressure, "КПА", Unit::Kilopascal},
      {UnitList::HeatLoad, "мвт", Unit::Megawatt},
      {UnitList::HeatLoad, "Гкал/ч", Unit::GigacaloriePerHour},
      {UnitList::HeatLoad, "ГКАЛ/Ч.", Unit::GigacaloriePerHour},
      {UnitList::HeatLoad, "гкал/час", Unit::GigacaloriePerHour},
      {UnitList::HeatLoad, "КВТ", Unit::Kilowatt},
      {UnitList::PressureDrop, "м", Unit::MetreOfWater},
      {UnitList::PressureDrop, "М", Unit::MetreOfWater},
      {UnitList::PressureDrop, "м вод. ст.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "М ВОД. СТ.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "м в. ст.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "М В. СТ.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "М В.СТБ.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "м.вод.ст.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "м вод.ст.", Unit::MetreOfWater},
      {UnitList::PressureDrop, "м.в.ст.", Unit::MetreOfWater},
      {UnitList::PressureDrop, " м . в . с т . ", Unit::MetreOfWater},
      {UnitList::PressureDrop, "кПа", Unit::Kilopascal},
      {UnitList::PressureDrop, "Па", Unit::Pascal},
      {UnitList::PressureDrop, "мм вод. ст.", Unit::MillimetreOfWater},
      {UnitList::PressureDrop, "мм.в.ст.", Unit::MillimetreOfWater},
  };
  // EXPECT_EQ does not stop the test, so one run reports every row that fails, each labelled with
  // its spelling.
  for (const NameCase& name : cases) {
    EXPECT_EQ(sizing::UnitNamed(name.list, name.text), name.unit) << name.text;
  }
}

// No unit: the row gets the window's own refusal of a unit not chosen.
TEST(UnitNames, EmptyUnknownOrOtherQuantitiesUnitsNameNone) {
  // Several rows are valid for another input: "MW" is a heat load, "МПа" a pressure and "Па" a
  // resistance, so a lookup that ignored the list would fail here. "m в.стб." begins with a Latin
  // m, unlike the accepted "м в.стб." with its Cyrillic letter. The two look alike on screen, so
  // retyping the row can silently turn it into the accepted spelling.
  const NameCase cases[] = {
      {UnitList::InPressure, "", Unit::None},
      {UnitList::InPressure, "psi", Unit::None},
      {UnitList::InPressure, "Выберите величину", Unit::None},
      {UnitList::InPressure, "MW", Unit::None},
      {UnitList::HeatLoad, "bar", Unit::None},
      {UnitList::HeatLoad, "кПа", Unit::None},
      {UnitList::PressureDrop, "m в.стб.", Unit::None},
      {UnitList::PressureDrop, "атм", Unit::None},
      {UnitList::PressureDrop, "МПа", Unit::None},
      {UnitList::InPressure, "Па", Unit::None},
      {UnitList::InPressure, "кгс/см?", Unit::None},
  };
  for (const NameCase& name : cases) {
    EXPECT_EQ(sizing::UnitNamed(name.list, name.text), name.unit) << name.text;
  }
}

// A calorie unit's factor is the gigacalorie's shifted by six or three places, exactly as the
// extended decimal; «атм» names no unit, for it may mean either atmosphere.
TEST(UnitNames, CaloriesFromTheGigacalorieAndTheAtmosphereUnclear) {
  // The comparison has no tolerance, so a factor obtained by a division that rounds differently
  // from the literal would fail. A gigacalorie is 1,000,000 kilocalories, hence 0.000001, and
  // 1,000 megacalories, hence 0.001. FindUnit returns a pointer that is dereferenced at once, so
  // both units must stay listed under HeatLoad.
  EXPECT_EQ(sizing::FindUnit(sizing::Quantity::HeatLoad, Unit::KilocaloriePerHour)->factor,
            0.000001_ext);
  EXPECT_EQ(sizing::FindUnit(sizing::Quantity::HeatLoad, Unit::MegacaloriePerHour)->factor,
            0.001_ext);
  // Both halves matter for an unclear spelling: the lookup gives None, and the question tells the
  // user which units to choose from instead. The Cyrillic, dotted capital and Latin forms must all
  // lead to the same question.
  for (const std::string_view atmosphere : {"атм", "АТМ.", "atm"}) {
    EXPECT_EQ(sizing::UnitNamed(UnitList::InPressure, atmosphere), Unit::None) << atmosphere;
    EXPECT_EQ(sizing::UnclearSpellingQuestion(atmosphere),
              "физическая или техническая атмосфера? укажите кгс/см2 или кПа");
  }
  // "ати" is accepted as KgfPerSquareCentimetre in the first table, so there is nothing to ask and
  // the question is empty.
  EXPECT_EQ(sizing::UnclearSpellingQuestion("ати"), "");
}

// The resistance reaches the calculation in metres of water column, by the factors of the core.
TEST(UnitNames, ResistanceFiguresInMetres) {
  // The unit is kept as text, not as a Unit, so that each row passes through the name lookup as
  // well as the conversion.
  struct MetresCase {
    std::string_view unit;
    sizing::Number figure;
    std::string_view metres;
  };
  // 15 kPa is about 1.5296 m of water and rounds to 1,53, and 15000 Pa must give the same. 9806.65
  // Pa is one metre exactly. One millimetre is 0.001 m, which two decimals show as 0,00, so a
  // small resistance can print as zero without being zero.
  const MetresCase cases[] = {
      {"кПа", 15.0_ext, "1,53"},           {"kPa", 100.0_ext, "10,20"},
      {"Па", 15000.0_ext, "1,53"},         {"Pa", 9806.65_ext, "1,00"},
      {"мм вод. ст.", 1530.0_ext, "1,53"}, {"мм в.ст.", 1.0_ext, "0,00"},
      {"м.вод.ст.", 1.53_ext, "1,53"},     {"м в.стб.", 15.0_ext, "15,00"},
  };
  for (const MetresCase& resistance : cases) {
    const Unit unit = sizing::UnitNamed(UnitList::PressureDrop, resistance.unit);
    // The separators are passed explicitly, a comma for decimals and a space for thousands, so the
    // expected texts don't depend on the machine's locale. The largest result is 15,00, so the
    // thousands separator never appears.
    EXPECT_EQ(
        sizing::FormatFixed2(sizing::ResistanceInMetres(resistance.figure, unit), {U',', U' '}),
        resistance.metres)
        << resistance.unit;
  }
}

}  // namespace
