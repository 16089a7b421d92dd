#include "batch/unit_names.h"

#include <array>
#include <string>

#include "batch/text.h"

namespace batch {
namespace {

using sizing::Unit;
using sizing::UnitList;

// Spellings besides the window's own texts, folded as FoldedUnit folds them: lower case, no
// blanks. ASCII names are for tables written where Cyrillic is awkward to type.
struct Spelling {
  std::string_view text;
  Unit unit;
};

constexpr std::array<Spelling, 20> kSpellings{{
    {"bar", Unit::Bar},
    {"mpa", Unit::Megapascal},
    {"kgf/cm2", Unit::KgfPerSquareCentimetre},
    {"kgf/cm²", Unit::KgfPerSquareCentimetre},
    {"кгс/см²", Unit::KgfPerSquareCentimetre},
    {"кг/см²", Unit::KgfPerSquareCentimetre},
    {"кпа", Unit::Kilopascal},
    {"kpa", Unit::Kilopascal},
    {"mw", Unit::Megawatt},
    {"gcal/h", Unit::GigacaloriePerHour},
    {"гкал/ч", Unit::GigacaloriePerHour},
    {"гкал/ч.", Unit::GigacaloriePerHour},
    {"квт", Unit::Kilowatt},
    {"kw", Unit::Kilowatt},
    {"m", Unit::MetreOfWater},
    {"м", Unit::MetreOfWater},
    {"мвод.ст.", Unit::MetreOfWater},
    {"мв.ст.", Unit::MetreOfWater},
    {"мвод.ст", Unit::MetreOfWater},
    {"мв.ст", Unit::MetreOfWater},
}};

constexpr std::array kEveryUnit{Unit::Bar,        Unit::Megapascal,  Unit::KgfPerSquareCentimetre,
                                Unit::Kilopascal, Unit::Megawatt,    Unit::GigacaloriePerHour,
                                Unit::Kilowatt,   Unit::MetreOfWater};

// The two pressure lists spell kgf/cm² differently; a table may use either spelling in either
// column, since they name the same unit.
bool IsWindowName(Unit unit, const std::string& folded) {
  for (const UnitList list :
       {UnitList::InPressure, UnitList::OutPressure, UnitList::HeatLoad, UnitList::PressureDrop}) {
    const std::string_view name = sizing::UnitName(list, unit);
    if (!name.empty() && FoldedUnit(name) == folded) return true;
  }
  return false;
}

Unit Named(std::string_view text) {
  const std::string folded = FoldedUnit(text);
  if (folded.empty()) return Unit::None;
  for (const Unit unit : kEveryUnit) {
    if (IsWindowName(unit, folded)) return unit;
  }
  for (const Spelling& spelling : kSpellings) {
    if (spelling.text == folded) return spelling.unit;
  }
  return Unit::None;
}

}  // namespace

std::string UnitText(std::string_view text, bool windows1251) {
  std::string meant(text);
  if (!windows1251) return meant;
  constexpr std::string_view kLost = "?";
  for (std::size_t at = meant.find(kLost); at != std::string::npos; at = meant.find(kLost, at)) {
    meant.replace(at, kLost.size(), "²");
  }
  return meant;
}

bool NamesSomeUnit(std::string_view text) { return Named(text) != Unit::None; }

Unit UnitNamed(UnitList list, std::string_view text) {
  const Unit unit = Named(text);
  return sizing::Measures(list, unit) ? unit : Unit::None;
}

}  // namespace batch
