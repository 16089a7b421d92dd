#include "main/unit_lists.h"

#include <array>
#include <cstddef>
#include <span>

namespace mainwindow {
namespace {

using sizing::Unit;
using sizing::UnitList;

// The units each list offers, in its order. The kilopascal and the kilowatt are for tables of many
// substations; the window's lists stay as the engineers know them.
constexpr std::array kPressureUnits{Unit::Bar, Unit::Megapascal, Unit::KgfPerSquareCentimetre};
constexpr std::array kHeatLoadUnits{Unit::Megawatt, Unit::GigacaloriePerHour};
constexpr std::array kPressureDropUnits{Unit::MetreOfWater};

std::span<const Unit> ListedUnits(UnitList list) {
  switch (list) {
    case UnitList::InPressure:
    case UnitList::OutPressure:
      return kPressureUnits;
    case UnitList::HeatLoad:
      return kHeatLoadUnits;
    case UnitList::PressureDrop:
      return kPressureDropUnits;
  }
  return {};
}

}  // namespace

std::vector<std::string_view> UnitEntries(UnitList list) {
  std::vector<std::string_view> entries{sizing::kNoUnitChosen};
  for (const Unit unit : ListedUnits(list)) entries.push_back(sizing::UnitName(list, unit));
  return entries;
}

Unit UnitAt(UnitList list, int position) {
  const std::span<const Unit> units = ListedUnits(list);
  if (position < 1 || static_cast<std::size_t>(position) > units.size()) return Unit::None;
  return units[static_cast<std::size_t>(position) - 1];
}

}  // namespace mainwindow
