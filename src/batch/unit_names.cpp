/*
 * Recognises the unit a table's text names and lists the spellings it accepts. Named does the
 * matching: it folds the text once and compares it with the window's names and then with the extra
 * spellings, folded the same way. UnitNamed narrows the answer to the units one list measures in,
 * while NamesSomeUnit accepts a unit of any list. The listing for help draws on the same tables,
 * so a spelling added there is both accepted and shown.
 */
#include "batch/unit_names.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "batch/text.h"

namespace batch {
namespace {

using sizing::Unit;
using sizing::UnitList;

// Spellings besides the window's own texts, compared as FoldedUnit folds them: in any letter
// case, with or without blanks and full stops. ASCII names are for tables written where
// Cyrillic is awkward to type.
struct Spelling {
  std::string_view text;
  Unit unit;
};

// Entries that differ only by a full stop, such as "м вод. ст." and "м вод. ст", match the same
// texts; both stand here because UnitSpellings lists them as written.
constexpr std::array<Spelling, 27> kSpellings{{
    {"bar", Unit::Bar},
    {"mpa", Unit::Megapascal},
    {"kgf/cm2", Unit::KgfPerSquareCentimetre},
    {"kgf/cm²", Unit::KgfPerSquareCentimetre},
    {"кгс/см²", Unit::KgfPerSquareCentimetre},
    {"кг/см²", Unit::KgfPerSquareCentimetre},
    {"kpa", Unit::Kilopascal},
    {"pa", Unit::Pascal},
    {"mw", Unit::Megawatt},
    {"gcal/h", Unit::GigacaloriePerHour},
    {"гкал/ч", Unit::GigacaloriePerHour},
    {"kw", Unit::Kilowatt},
    {"m", Unit::MetreOfWater},
    {"м", Unit::MetreOfWater},
    {"м вод. ст.", Unit::MetreOfWater},
    {"м в. ст.", Unit::MetreOfWater},
    {"м вод. ст", Unit::MetreOfWater},
    {"м в. ст", Unit::MetreOfWater},
    {"м вод. столба", Unit::MetreOfWater},
    {"m h2o", Unit::MetreOfWater},
    {"мм вод. ст", Unit::MillimetreOfWater},
    {"мм в. ст.", Unit::MillimetreOfWater},
    {"мм в. ст", Unit::MillimetreOfWater},
    {"мм в.стб.", Unit::MillimetreOfWater},
    {"мм вод. столба", Unit::MillimetreOfWater},
    {"мм", Unit::MillimetreOfWater},
    {"mm h2o", Unit::MillimetreOfWater},
}};

// A unit missing here is not found by its window name and is left out of UnitSpellings; the order
// is that of the help text.
constexpr std::array kEveryUnit{
    Unit::Bar,          Unit::Megapascal,       Unit::KgfPerSquareCentimetre, Unit::Kilopascal,
    Unit::Pascal,       Unit::Megawatt,         Unit::GigacaloriePerHour,     Unit::Kilowatt,
    Unit::MetreOfWater, Unit::MillimetreOfWater};

// The two pressure lists spell kgf/cm² differently; a table may use either spelling in either
// column, since they name the same unit.
constexpr std::array kEveryList{UnitList::InPressure, UnitList::OutPressure, UnitList::HeatLoad,
                                UnitList::PressureDrop};

bool IsWindowName(Unit unit, const std::string& folded) {
  for (const UnitList list : kEveryList) {
    const std::string_view name = sizing::UnitName(list, unit);
    // An empty name is skipped: it stands for no spelling in this list.
    if (!name.empty() && FoldedUnit(name) == folded) return true;
  }
  return false;
}

Unit Named(std::string_view text) {
  const std::string folded = FoldedUnit(text);
  // A text that folds to nothing names no unit, and the search ends before any comparison.
  if (folded.empty()) return Unit::None;
  for (const Unit unit : kEveryUnit) {
    if (IsWindowName(unit, folded)) return unit;
  }
  for (const Spelling& spelling : kSpellings) {
    if (FoldedUnit(spelling.text) == folded) return spelling.unit;
  }
  return Unit::None;
}

}  // namespace

std::vector<std::vector<std::string_view>> UnitSpellings() {
  std::vector<std::vector<std::string_view>> every;
  for (const Unit unit : kEveryUnit) {
    std::vector<std::string_view>& spellings = every.emplace_back();
    // Compares texts byte for byte, not folded, so a name shared by several lists appears once
    // while variants in case or punctuation all stay. The window's names are added first and so
    // lead each group.
    const auto add = [&spellings](std::string_view text) {
      if (!text.empty() && std::find(spellings.begin(), spellings.end(), text) == spellings.end()) {
        spellings.push_back(text);
      }
    };
    for (const UnitList list : kEveryList) add(sizing::UnitName(list, unit));
    for (const Spelling& spelling : kSpellings) {
      if (spelling.unit == unit) add(spelling.text);
    }
  }
  return every;
}

std::string UnitSpellingsHelp() {
  std::string help;
  for (const std::vector<std::string_view>& spellings : UnitSpellings()) {
    help += "  " + Joined(spellings, ", ") + "\n";
  }
  return help;
}

// Undoes the loss of ² in Windows-1251, so that "кгс/см?" becomes "кгс/см²" and can match a known
// spelling. The search resumes at the replaced place, which no longer holds a question mark.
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

// None means either an unknown text or a known unit that this list does not measure in;
// NamesSomeUnit tells the two apart.
Unit UnitNamed(UnitList list, std::string_view text) {
  const Unit unit = Named(text);
  return sizing::Measures(list, unit) ? unit : Unit::None;
}

}  // namespace batch
