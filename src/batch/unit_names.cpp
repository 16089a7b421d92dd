#include "batch/unit_names.h"

#include <algorithm>
#include <array>

#include "batch/ascii.h"

namespace batch {
namespace {

using sizing::UnitList;

// ASCII names for the units, for tables written where Cyrillic is awkward to type. Each stands for
// the list position of the window's entry in the comment.
struct AsciiName {
  UnitList list;
  std::string_view name;
  int position;
};

constexpr std::array<AsciiName, 9> kAsciiNames{{
    {UnitList::InPressure, "bar", 1},       // Бар
    {UnitList::InPressure, "MPa", 2},       // МПа
    {UnitList::InPressure, "kgf/cm2", 3},   // кг/см2
    {UnitList::OutPressure, "bar", 1},      // Бар
    {UnitList::OutPressure, "MPa", 2},      // МПа
    {UnitList::OutPressure, "kgf/cm2", 3},  // кгс/см2
    {UnitList::HeatLoad, "MW", 1},          // МВт
    {UnitList::HeatLoad, "Gcal/h", 2},      // Гкал/час
    {UnitList::PressureDrop, "m", 1},       // м в.стб.
}};

bool IsPressureList(UnitList list) {
  return list == UnitList::InPressure || list == UnitList::OutPressure;
}

// The window's own texts. The two pressure lists spell the third unit differently; a table may
// use either spelling in either column, since they select the same unit.
int WindowEntryPosition(UnitList list, std::string_view text) {
  if (IsPressureList(list)) {
    for (std::size_t position = 1; position < sizing::PressureFactors.size(); ++position) {
      const sizing::PressureUnit& unit = sizing::PressureFactors[position];
      if (text == unit.inletName || text == unit.outletName) return static_cast<int>(position);
    }
    return 0;
  }
  const std::vector<std::string_view> entries = sizing::UnitEntries(list);
  const auto found = std::find(entries.begin() + 1, entries.end(), text);
  return found == entries.end() ? 0 : static_cast<int>(found - entries.begin());
}

}  // namespace

int UnitPosition(UnitList list, std::string_view text) {
  if (text.empty()) return 0;
  if (const int position = WindowEntryPosition(list, text); position != 0) return position;
  for (const AsciiName& name : kAsciiNames) {
    if (name.list == list && ascii::EqualIgnoringCase(text, name.name)) return name.position;
  }
  return 0;
}

int OnlyResistanceUnit() { return static_cast<int>(sizing::PressureDropUnits.size()) - 1; }

}  // namespace batch
