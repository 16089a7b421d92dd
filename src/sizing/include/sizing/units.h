#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "sizing/number.h"

namespace sizing {

// Every unit a figure of the sizing can be given in. None stands for a unit not chosen: the
// sizing refuses it, as it refuses a unit of another quantity.
enum class Unit {
  None,
  Bar,
  Megapascal,
  KgfPerSquareCentimetre,
  Kilopascal,
  Megawatt,
  GigacaloriePerHour,
  Kilowatt,
  MetreOfWater,
  Pascal,
  MillimetreOfWater,
};

// The text a window's list shows for a unit not chosen yet.
inline constexpr std::string_view kNoUnitChosen = "Выберите величину";

// The inlet and the outlet list spell kgf/cm² differently; both spellings select the same row.
struct PressureUnit {
  Unit unit;
  std::string_view inletName;
  std::string_view outletName;
  Number metresOfWaterPerUnit;
  // The device's working pressure in this unit: PN 1,6 MPa, 16 kgf/cm², as the description of the
  // device in the window gives it. Compared in the unit the user typed, so no conversion blurs it.
  Number workingPressureLimit;
};

// The kilopascal is a thousandth of the megapascal, its factor that one's decimal shifted by three
// places, so that it is as near to the exact value as the megapascal's.
inline constexpr std::array<PressureUnit, 4> PressureFactors{{
    {Unit::Bar, "Бар", "Бар", 10.197448_ext, 16.0_ext},
    {Unit::Megapascal, "МПа", "МПа", 101.974477_ext, 1.6_ext},
    {Unit::KgfPerSquareCentimetre, "кг/см2", "кгс/см2", 10.00028_ext, 16.0_ext},
    {Unit::Kilopascal, "кПа", "кПа", 0.101974477_ext, 1600.0_ext},
}};

struct HeatLoadUnit {
  Unit unit;
  std::string_view name;
  Number gcalPerHourPerUnit;
};

// The kilowatt's factor is the megawatt's decimal shifted by three places.
inline constexpr std::array<HeatLoadUnit, 3> HeatLoadFactors{{
    {Unit::Megawatt, "МВт", 0.859845_ext},
    {Unit::GigacaloriePerHour, "Гкал/час", 1.0_ext},
    {Unit::Kilowatt, "кВт", 0.000859845_ext},
}};

// The resistance is worked in metres of water column. The window's list offers those alone; a
// table may give it in the others, the kilopascal by the factor of the pressures' table and the
// pascal by that factor's decimal shifted by three places more.
struct PressureDropUnit {
  Unit unit;
  std::string_view name;
  Number metresOfWaterPerUnit;
};

inline constexpr std::array<PressureDropUnit, 4> PressureDropUnits{{
    {Unit::MetreOfWater, "м в.стб.", 1.0_ext},
    {Unit::Kilopascal, "кПа", PressureFactors[3].metresOfWaterPerUnit},
    {Unit::Pascal, "Па", 0.000101974477_ext},
    {Unit::MillimetreOfWater, "мм вод. ст.", 0.001_ext},
}};

// The four inputs that take a unit.
enum class UnitList { InPressure, OutPressure, HeatLoad, PressureDrop };

bool IsPressureList(UnitList list);

// The row of a pressure or heat-load unit; nothing for a unit of another quantity or None.
const PressureUnit* FindPressureUnit(Unit unit);
const HeatLoadUnit* FindHeatLoadUnit(Unit unit);

// True when the unit measures what the input holds: a pressure unit for a pressure, and so on.
bool Measures(UnitList list, Unit unit);

// The unit's text as that input's list spells it; kNoUnitChosen for None, and empty for a unit of
// another quantity.
std::string_view UnitName(UnitList list, Unit unit);

}  // namespace sizing
