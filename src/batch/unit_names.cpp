#include "batch/unit_names.h"

#include <array>

#include "sizing/ascii.h"

namespace batch {
namespace {

using sizing::Unit;
using sizing::UnitList;

// ASCII names for the units, for tables written where Cyrillic is awkward to type.
struct AsciiName {
  std::string_view name;
  Unit unit;
};

constexpr std::array<AsciiName, 8> kAsciiNames{{
    {"bar", Unit::Bar},
    {"MPa", Unit::Megapascal},
    {"kgf/cm2", Unit::KgfPerSquareCentimetre},
    {"kPa", Unit::Kilopascal},
    {"MW", Unit::Megawatt},
    {"Gcal/h", Unit::GigacaloriePerHour},
    {"kW", Unit::Kilowatt},
    {"m", Unit::MetreOfWater},
}};

constexpr std::array kEveryUnit{Unit::Bar,        Unit::Megapascal,  Unit::KgfPerSquareCentimetre,
                                Unit::Kilopascal, Unit::Megawatt,    Unit::GigacaloriePerHour,
                                Unit::Kilowatt,   Unit::MetreOfWater};

// The two pressure lists spell kgf/cm² differently; a table may use either spelling in either
// column, since they name the same unit.
bool IsWindowName(UnitList list, Unit unit, std::string_view text) {
  if (sizing::IsPressureList(list)) {
    return text == sizing::UnitName(UnitList::InPressure, unit) ||
           text == sizing::UnitName(UnitList::OutPressure, unit);
  }
  return text == sizing::UnitName(list, unit);
}

Unit Named(std::string_view text, UnitList list) {
  for (const Unit unit : kEveryUnit) {
    if (sizing::Measures(list, unit) && IsWindowName(list, unit, text)) return unit;
  }
  for (const AsciiName& name : kAsciiNames) {
    if (sizing::ascii::EqualIgnoringCase(text, name.name)) return name.unit;
  }
  return Unit::None;
}

}  // namespace

Unit UnitNamed(UnitList list, std::string_view text) {
  const Unit unit = Named(text, list);
  return sizing::Measures(list, unit) ? unit : Unit::None;
}

}  // namespace batch
