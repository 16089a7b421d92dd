#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "sizing/number.h"

// Every unit a figure can be given in, in one table: its texts in the lists, its factor, its
// working pressure limit, which lists offer it and the other spellings a table may use. The
// window's lists, the page's lists, the batch's unit columns and its --help all read this table.
namespace sizing {

// None stands for a unit not chosen: the sizing refuses it, as it refuses a unit of another
// quantity.
enum class Unit {
  None,
  Bar,
  Megapascal,
  KgfPerSquareCentimetre,
  Kilopascal,
  Megawatt,
  GigacaloriePerHour,
  Kilowatt,
  MetreOfWater,
  Pascal,
  MillimetreOfWater,
  KilocaloriePerHour,
  MegacaloriePerHour,
};

// What a unit measures. The kilopascal measures a pressure and a resistance, and has a row for
// each.
enum class Quantity { Pressure, HeatLoad, Resistance };

// The lists that offer a unit. The window's lists stay as the engineers know them; the page's
// add the kilo units that tables of many substations use; the others are read from tables alone.
enum class Offered { WindowAndPage, Page, TablesOnly };

// Whose list a position is in.
enum class Offer { WindowLists, PageLists };

// The text a list shows for a unit not chosen yet.
inline constexpr std::string_view kNoUnitChosen = "Выберите величину";

struct UnitRow {
  Unit unit;
  Quantity quantity;
  // The text the lists show. The outlet pressure list spells kgf/cm² its own way; both spellings
  // name the same unit wherever a unit is read from a text.
  std::string_view name;
  std::string_view outletName;
  // Into the unit the calculations work in: metres of water column for a pressure or a
  // resistance, Gcal/h for a heat load.
  Number factor;
  // A pressure unit's working pressure of the device: PN 1,6 MPa, 16 kgf/cm², as the description
  // of the device in the window gives it. Compared in the unit the user typed, so no conversion
  // blurs it.
  Number workingPressureLimit;
  Offered offered;
  // Other spellings a table may use besides the lists' texts, separated by '|' and compared as
  // FoldedUnit folds them, so letter case, blanks and full stops do not matter; each is listed in
  // --help as written here. ASCII names are for tables written where Cyrillic is awkward to type.
  std::string_view spellings;
};

// A kilo unit's factor is its mega unit's decimal shifted by three places, and the pascal's the
// kilopascal's shifted by three more, so that each is as near to the exact value as that one's.
inline constexpr Number kMetresOfWaterPerKilopascal = 0.101974477_ext;

// In the order the lists show them.
inline constexpr std::array<UnitRow, 13> kUnits{{
    {Unit::Bar, Quantity::Pressure, "Бар", "Бар", 10.197448_ext, 16.0_ext, Offered::WindowAndPage,
     "bar"},
    {Unit::Megapascal, Quantity::Pressure, "МПа", "МПа", 101.974477_ext, 1.6_ext,
     Offered::WindowAndPage, "mpa"},
    {Unit::KgfPerSquareCentimetre, Quantity::Pressure, "кг/см2", "кгс/см2", 10.00028_ext, 16.0_ext,
     Offered::WindowAndPage,
     "kgf/cm2|kgf/cm²|кгс/см²|кг/см²|кгс/кв. см|кг/кв. см|кгс/см^2|ат|ати|at|ati"},
    {Unit::Kilopascal, Quantity::Pressure, "кПа", "кПа", kMetresOfWaterPerKilopascal, 1600.0_ext,
     Offered::Page, "kpa"},
    {Unit::Kilopascal, Quantity::Resistance, "кПа", "кПа", kMetresOfWaterPerKilopascal, 0.0_ext,
     Offered::TablesOnly, ""},
    {Unit::Pascal, Quantity::Resistance, "Па", "Па", 0.000101974477_ext, 0.0_ext,
     Offered::TablesOnly, "pa"},
    {Unit::Megawatt, Quantity::HeatLoad, "МВт", "МВт", 0.859845_ext, 0.0_ext,
     Offered::WindowAndPage, "mw"},
    {Unit::GigacaloriePerHour, Quantity::HeatLoad, "Гкал/час", "Гкал/час", 1.0_ext, 0.0_ext,
     Offered::WindowAndPage, "gcal/h|гкал/ч"},
    {Unit::Kilowatt, Quantity::HeatLoad, "кВт", "кВт", 0.000859845_ext, 0.0_ext, Offered::Page,
     "kw"},
    // Old building passports give the load in kilo- and megacalories an hour.
    {Unit::KilocaloriePerHour, Quantity::HeatLoad, "ккал/ч", "ккал/ч", 0.000001_ext, 0.0_ext,
     Offered::TablesOnly, "ккал/час|kcal/h"},
    {Unit::MegacaloriePerHour, Quantity::HeatLoad, "Мкал/ч", "Мкал/ч", 0.001_ext, 0.0_ext,
     Offered::TablesOnly, "Мкал/час|Mcal/h"},
    {Unit::MetreOfWater, Quantity::Resistance, "м в.стб.", "м в.стб.", 1.0_ext, 0.0_ext,
     Offered::WindowAndPage, "m|м|м вод. ст.|м в. ст.|м вод. ст|м в. ст|м вод. столба|m h2o"},
    {Unit::MillimetreOfWater, Quantity::Resistance, "мм вод. ст.", "мм вод. ст.", 0.001_ext,
     0.0_ext, Offered::TablesOnly,
     "мм вод. ст|мм в. ст.|мм в. ст|мм в.стб.|мм вод. столба|мм|mm h2o"},
}};

// Spellings that name no one unit, refused with the question a reader of the table would ask:
// «атм» is the physical atmosphere (101,325 kPa) to some and the technical one (1 kgf/cm²) to
// others, which differ by 3 %.
struct UnclearSpelling {
  std::string_view spellings;  // as UnitRow::spellings
  std::string_view question;
};
inline constexpr std::array<UnclearSpelling, 1> kUnclearSpellings{{
    {"атм|atm", "физическая или техническая атмосфера? укажите кгс/см2 или кПа"},
}};

// The four inputs that take a unit.
enum class UnitList { InPressure, OutPressure, HeatLoad, PressureDrop };

bool IsPressureList(UnitList list);
Quantity QuantityOf(UnitList list);

// The unit's row for the quantity; nothing for None or a unit of another quantity.
const UnitRow* FindUnit(Quantity quantity, Unit unit);

// True when the unit measures what the input holds: a pressure unit for a pressure, and so on.
bool Measures(UnitList list, Unit unit);

// The unit's text as that input's list spells it; kNoUnitChosen for None, and empty for a unit of
// another quantity.
std::string_view UnitName(UnitList list, Unit unit);

// An input's list: "Выберите величину" and then the units the offer holds, in the table's order.
// A position is what the list reports.
std::vector<std::string_view> UnitEntries(UnitList list, Offer offer);

// The unit at a position of the list: none at position 0 and at any position without an entry,
// which an editable list reports for a typed text that matches none.
Unit UnitAt(UnitList list, int position, Offer offer);

// The unit a text names for the input of `list`: any list's text of it or another of its
// spellings, in any letter case and with or without blanks and full stops (кгс/см², Гкал/ч,
// м вод. ст., kPa...). Unit::None for an empty or unknown text, or a unit of another quantity.
Unit UnitNamed(UnitList list, std::string_view text);

// True when the text names a unit of any input.
bool NamesSomeUnit(std::string_view text);

// The question an unclear spelling leaves open («атм»); empty for any other text.
std::string_view UnclearSpellingQuestion(std::string_view text);

// The texts the input's units are given by in the lists and tables, one for each unit of its
// quantity, in the table's order: what a message offers for a unit it cannot read.
std::vector<std::string_view> UnitNamesOf(UnitList list);

// Each unit with every text that names it, its lists' texts first, in the table's order: what
// --help and the page tell a table's author.
struct UnitSpellings {
  Unit unit;
  std::vector<std::string_view> texts;
};
std::vector<UnitSpellings> EveryUnitSpelling();

}  // namespace sizing
