#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sizing/units.h"

namespace batch {

// The unit a unit column's text names for the input of `list`: the texts of the window's lists
// (either spelling of kgf/cm² in either pressure column) and the usual other spellings, Cyrillic
// or Latin, in any letter case and with or without blanks (кгс/см², Гкал/ч, м вод. ст., kPa...).
// Unit::None for an empty or unknown text, or a unit of another quantity.
sizing::Unit UnitNamed(sizing::UnitList list, std::string_view text);

// Every unit with each spelling a table may give it in, the window's first, for the page's list.
std::vector<std::vector<std::string_view>> UnitSpellings();

// The same, a line each, for --help.
std::string UnitSpellingsHelp();

// A unit cell's text as it was meant: a spreadsheet saving Windows-1251, which has no ², writes
// «кгс/см²» as «кгс/см?».
std::string UnitText(std::string_view text, bool windows1251);

// True when the text names a unit of any input: a column that holds such texts gives units.
bool NamesSomeUnit(std::string_view text);

// A table that gives the resistance no unit means the one unit of the window's list.
inline constexpr sizing::Unit kOnlyResistanceUnit = sizing::Unit::MetreOfWater;

}  // namespace batch
