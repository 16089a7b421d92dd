#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "sizing/sizing.h"

// The first worked example: the window's default texts with "Бар", "Бар", "Гкал/час" and
// "м в.стб.", under a decimal comma. The tests of every part and the benchmarks size it, so its
// expected lines and checks stand here once.
namespace first_example {

inline constexpr std::array<std::string_view, sizing::kInputCount> kTexts{
    "4", "3,8", "115", "70", "0,08", "1"};  // in the order of sizing::InputName
// The window's list positions of the units, and the units themselves, in the order of
// sizing::UnitList.
inline constexpr std::array<int, sizing::kUnitListCount> kUnitPositions{1, 1, 2, 1};
inline constexpr std::array<sizing::Unit, sizing::kUnitListCount> kUnits{
    sizing::Unit::Bar, sizing::Unit::Bar, sizing::Unit::GigacaloriePerHour,
    sizing::Unit::MetreOfWater};
inline constexpr std::array<std::string_view, sizing::kUnitListCount> kUnitTexts{
    "Бар", "Бар", "Гкал/час", "м в.стб."};

inline constexpr std::array<std::string_view, sizing::kResultLineCount> kLines{
    "Расход сетевой воды на отопление = 1,78 т/час",
    "Расчетный коэффициент смешения = 0,80",
    "Располагаемый перепад на вводе = 2,04 м",
    "Диаметр горловины (камеры смешения) = 15,21 мм",
    "Диаметр сопла (воронки) = 10,71 мм",
    "",
    "Результат подбора:",
    "",
    "Для Ваших параметров подходит регулирующий гидроэлеватор ЭН-00",
};
inline constexpr std::int32_t kSizeIndex = 1;

// The one failed design check: the inlet's head is short of 1,4·h·(1 + u)².
inline constexpr std::string_view kRequiredHead = "4,54";
inline constexpr std::string_view kWarning =
    "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м";

inline sizing::SizingInputs Inputs() {
  sizing::SizingInputs inputs;
  for (std::size_t edit = 0; edit < kTexts.size(); ++edit) inputs.texts[edit] = kTexts[edit];
  inputs.units = kUnits;
  return inputs;
}

}  // namespace first_example
