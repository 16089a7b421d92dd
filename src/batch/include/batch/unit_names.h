#pragma once

#include <string_view>

#include "sizing/units.h"

namespace batch {

// The position in the window's unit list that a unit column's text picks: the texts of the
// window's lists as they stand (either spelling of kgf/cm² in either pressure column), or an ASCII
// name in any letter case. 0, the window's "no unit chosen", for an empty or unknown text.
int UnitPosition(sizing::UnitList list, std::string_view text);

// The resistance has one unit, so a table without a column for it means that one.
int OnlyResistanceUnit();

}  // namespace batch
