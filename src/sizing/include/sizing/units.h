#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "sizing/number.h"

namespace sizing {

// The first entry of every unit list; choosing it means no unit was chosen yet.
inline constexpr std::string_view kNoUnitChosen = "Выберите величину";

// One row per entry of the two pressure lists, in list order. The lists differ only in how the
// third unit is spelled, so both spellings live in the same row as the factor they select.
struct PressureUnit {
  std::string_view inletName;
  std::string_view outletName;
  Number metresOfWaterPerUnit;
  // The device's working pressure in this unit: PN 1,6 MPa, 16 kgf/cm², as the description of the
  // device in the window gives it. Compared in the unit the user typed, so no conversion blurs it.
  Number workingPressureLimit;
};

inline constexpr std::array<PressureUnit, 4> PressureFactors{{
    {kNoUnitChosen, kNoUnitChosen, 0.0_ext, 0.0_ext},
    {"Бар", "Бар", 10.197448_ext, 16.0_ext},
    {"МПа", "МПа", 101.974477_ext, 1.6_ext},
    {"кг/см2", "кгс/см2", 10.00028_ext, 16.0_ext},
}};

struct HeatLoadUnit {
  std::string_view name;
  Number gcalPerHourPerUnit;
};

inline constexpr std::array<HeatLoadUnit, 3> HeatLoadFactors{{
    {kNoUnitChosen, 0.0_ext},
    {"МВт", 0.859845_ext},
    {"Гкал/час", 1.0_ext},
}};

// The resistance is typed in metres of water column and used as typed, so its list has no factors.
inline constexpr std::array<std::string_view, 2> PressureDropUnits{kNoUnitChosen, "м в.стб."};

struct TElevator {
  std::string_view Name;
  Number Throat;  // mm
};

// Strictly ascending by throat: the choice of a size depends on that order.
inline constexpr std::array<TElevator, 7> SizeCatalogue{{
    {"ЭН-00", 15.0_ext},
    {"ЭН-01", 20.0_ext},
    {"ЭН-02", 25.0_ext},
    {"ЭН-03", 30.0_ext},
    {"ЭН-04", 35.0_ext},
    {"ЭН-05", 47.0_ext},
    {"ЭН-06", 59.0_ext},
}};

enum class UnitList { InPressure, OutPressure, HeatLoad, PressureDrop };

// The entries of a unit list in the order whose positions select the factors above.
std::vector<std::string_view> UnitEntries(UnitList list);

// True for a position that names a unit with a table entry; false for "no unit chosen" (0) and for
// any position outside the list.
bool IsChosenUnit(UnitList list, int position);

}  // namespace sizing
