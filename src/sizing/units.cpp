/*
 * Answers from the table kUnits which units a list offers, what they are called and which unit a
 * text names. A list is first turned into its quantity, and quantity and unit together pick a row.
 * UnitEntries and UnitAt both number the result of OfferedUnits, so a position has meaning only
 * with the list and Offer it was made for. Typed texts and table spellings are compared after the
 * same folding.
 */
#include "sizing/units.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sizing/folding.h"

namespace sizing {
namespace {

// A row marked for the page is left out of the window's lists, yet its spellings are still
// recognised, since Spelled does not look at the offer.
bool IsOffered(const UnitRow& row, Offer offer) {
  return row.offered == Offered::WindowAndPage ||
         (offer == Offer::PageLists && row.offered == Offered::Page);
}

std::vector<Unit> OfferedUnits(UnitList list, Offer offer) {
  std::vector<Unit> units;
  for (const UnitRow& row : kUnits) {
    if (row.quantity == QuantityOf(list) && IsOffered(row, offer)) units.push_back(row.unit);
  }
  return units;
}

// The other spellings of a row, as the table writes them.
std::vector<std::string_view> OtherSpellings(const UnitRow& row) {
  return Alternatives(row.spellings);
}

// Every text that names a unit, folded once: the lists' texts before the other spellings.
std::vector<std::pair<std::string, Unit>> FoldedSpellings() {
  std::vector<std::pair<std::string, Unit>> folded;
  for (const UnitSpellings& unit : EveryUnitSpelling()) {
    for (const std::string_view text : unit.texts) folded.emplace_back(FoldedUnit(text), unit.unit);
  }
  return folded;
}

Unit Spelled(std::string_view text) {
  // Folded on the first call and kept. The search takes the first match, so where two spellings
  // fold alike the earlier entry wins.
  static const std::vector<std::pair<std::string, Unit>> kFolded = FoldedSpellings();
  const std::string folded = FoldedUnit(text);
  if (folded.empty()) return Unit::None;
  const auto found = std::find_if(kFolded.begin(), kFolded.end(), [&folded](const auto& spelling) {
    return spelling.first == folded;
  });
  return found == kFolded.end() ? Unit::None : found->second;
}

void AddOnce(std::vector<std::string_view>& texts, std::string_view text) {
  if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

}  // namespace

bool IsPressureList(UnitList list) { return QuantityOf(list) == Quantity::Pressure; }

// With no default case, a compiler can warn when a new list is not handled here.
Quantity QuantityOf(UnitList list) {
  switch (list) {
    case UnitList::InPressure:
    case UnitList::OutPressure:
      return Quantity::Pressure;
    case UnitList::HeatLoad:
      return Quantity::HeatLoad;
    case UnitList::PressureDrop:
      break;
  }
  return Quantity::Resistance;
}

const UnitRow* FindUnit(Quantity quantity, Unit unit) {
  const auto found = std::find_if(kUnits.begin(), kUnits.end(), [=](const UnitRow& row) {
    return row.unit == unit && row.quantity == quantity;
  });
  return found == kUnits.end() ? nullptr : &*found;
}

bool Measures(UnitList list, Unit unit) { return FindUnit(QuantityOf(list), unit) != nullptr; }

// Tells two cases apart: no unit chosen gives its own text, while a unit that does not measure the
// list's quantity gives an empty one.
std::string_view UnitName(UnitList list, Unit unit) {
  if (unit == Unit::None) return kNoUnitChosen;
  const UnitRow* const row = FindUnit(QuantityOf(list), unit);
  if (row == nullptr) return {};
  return list == UnitList::OutPressure ? row->outletName : row->name;
}

std::vector<std::string_view> UnitEntries(UnitList list, Offer offer) {
  std::vector<std::string_view> entries{kNoUnitChosen};
  for (const Unit unit : OfferedUnits(list, offer)) entries.push_back(UnitName(list, unit));
  return entries;
}

// Position 0 is the "no unit chosen" entry, so units count from 1: with three offered, position 2
// gives units[1], while 0, 4 or a negative one gives None.
Unit UnitAt(UnitList list, int position, Offer offer) {
  const std::vector<Unit> units = OfferedUnits(list, offer);
  if (position < 1 || static_cast<std::size_t>(position) > units.size()) return Unit::None;
  return units[static_cast<std::size_t>(position) - 1];
}

// A known unit of another quantity also gives None; NamesSomeUnit tells that case from an unknown
// text.
Unit UnitNamed(UnitList list, std::string_view text) {
  const Unit unit = Spelled(text);
  return Measures(list, unit) ? unit : Unit::None;
}

bool NamesSomeUnit(std::string_view text) { return Spelled(text) != Unit::None; }

std::string_view UnclearSpellingQuestion(std::string_view text) {
  const std::string folded = FoldedUnit(text);
  for (const UnclearSpelling& unclear : kUnclearSpellings) {
    for (const std::string_view spelling : Alternatives(unclear.spellings)) {
      if (FoldedUnit(spelling) == folded) return unclear.question;
    }
  }
  return {};
}

// Takes in units whatever their offer, so the names can outnumber the entries of a list.
std::vector<std::string_view> UnitNamesOf(UnitList list) {
  std::vector<std::string_view> names;
  for (const UnitRow& row : kUnits) {
    if (row.quantity == QuantityOf(list)) AddOnce(names, UnitName(list, row.unit));
  }
  return names;
}

// Gathers the rows of one unit, across quantities, into one entry at the place of its first row.
// Two passes over the table put all its names before its other spellings.
std::vector<UnitSpellings> EveryUnitSpelling() {
  std::vector<UnitSpellings> every;
  for (const UnitRow& row : kUnits) {
    const auto same = [&row](const UnitSpellings& unit) { return unit.unit == row.unit; };
    if (std::find_if(every.begin(), every.end(), same) != every.end()) continue;
    UnitSpellings& unit = every.emplace_back(UnitSpellings{row.unit, {}});
    for (const UnitRow& other : kUnits) {
      if (other.unit != row.unit) continue;
      AddOnce(unit.texts, other.name);
      AddOnce(unit.texts, other.outletName);
    }
    for (const UnitRow& other : kUnits) {
      if (other.unit != row.unit) continue;
      for (const std::string_view text : OtherSpellings(other)) AddOnce(unit.texts, text);
    }
  }
  return every;
}

}  // namespace sizing
