#pragma once

#include <string_view>

#include "sizing/units.h"

namespace batch {

// The unit a unit column's text names for the input of `list`: the texts of the window's lists as
// they stand (either spelling of kgf/cm² in either pressure column), or an ASCII name in any
// letter case. Unit::None for an empty or unknown text, or a unit of another quantity.
sizing::Unit UnitNamed(sizing::UnitList list, std::string_view text);

// The resistance has one unit, so a table without a column for it means that one.
inline constexpr sizing::Unit kOnlyResistanceUnit = sizing::Unit::MetreOfWater;

}  // namespace batch
