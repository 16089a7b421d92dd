#include "sizing/units.h"

#include <algorithm>

namespace sizing {
namespace {

template <typename Row, std::size_t Size>
const Row* FindRow(const std::array<Row, Size>& table, Unit unit) {
  const auto found =
      std::find_if(table.begin(), table.end(), [unit](const Row& row) { return row.unit == unit; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

bool IsPressureList(UnitList list) {
  return list == UnitList::InPressure || list == UnitList::OutPressure;
}

const PressureUnit* FindPressureUnit(Unit unit) { return FindRow(PressureFactors, unit); }

const HeatLoadUnit* FindHeatLoadUnit(Unit unit) { return FindRow(HeatLoadFactors, unit); }

bool Measures(UnitList list, Unit unit) {
  return unit != Unit::None && !UnitName(list, unit).empty();
}

std::string_view UnitName(UnitList list, Unit unit) {
  if (unit == Unit::None) return kNoUnitChosen;
  switch (list) {
    case UnitList::InPressure:
    case UnitList::OutPressure:
      if (const PressureUnit* row = FindPressureUnit(unit)) {
        return list == UnitList::InPressure ? row->inletName : row->outletName;
      }
      return {};
    case UnitList::HeatLoad:
      if (const HeatLoadUnit* row = FindHeatLoadUnit(unit)) return row->name;
      return {};
    case UnitList::PressureDrop:
      if (const PressureDropUnit* row = FindRow(PressureDropUnits, unit)) return row->name;
      return {};
  }
  return {};
}

}  // namespace sizing
