#pragma once

#include <string_view>
#include <vector>

#include "sizing/units.h"

// The window's four unit lists. A list shows "Выберите величину" and then its units; a position is
// what the list reports, and the sizing is given the unit at it.
namespace mainwindow {

// The entries in the order the list shows them.
std::vector<std::string_view> UnitEntries(sizing::UnitList list);

// The unit at a position of the list: none at position 0 and at any position without an entry,
// which an editable list reports for a typed text that matches none.
sizing::Unit UnitAt(sizing::UnitList list, int position);

}  // namespace mainwindow
