#include "sizing/units.h"

namespace sizing {

std::vector<std::string_view> UnitEntries(UnitList list) {
  std::vector<std::string_view> entries;
  switch (list) {
    case UnitList::InPressure:
      for (const PressureUnit& unit : PressureFactors) entries.push_back(unit.inletName);
      break;
    case UnitList::OutPressure:
      for (const PressureUnit& unit : PressureFactors) entries.push_back(unit.outletName);
      break;
    case UnitList::HeatLoad:
      for (const HeatLoadUnit& unit : HeatLoadFactors) entries.push_back(unit.name);
      break;
    case UnitList::PressureDrop:
      entries.assign(PressureDropUnits.begin(), PressureDropUnits.end());
      break;
  }
  return entries;
}

bool IsChosenUnit(UnitList list, int position) {
  return position > 0 && static_cast<std::size_t>(position) < UnitEntries(list).size();
}

}  // namespace sizing
