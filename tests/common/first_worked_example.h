#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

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

// The check calculation's hand-worked example: ЭН-05 with an 18,5 mm nozzle at 6 over 4 kgf/cm²,
// 130/70 °C and a resistance of 1,5 m, under a decimal comma.
namespace hand_worked_check {

inline constexpr std::array<std::pair<sizing::InputName, std::string_view>, 7> kTexts{{
    {sizing::InputName::InPressure, "6"},
    {sizing::InputName::OutPressure, "4"},
    {sizing::InputName::TemprHigh, "130"},
    {sizing::InputName::TemprLow, "70"},
    {sizing::InputName::PressureDrop, "1,5"},
    {sizing::InputName::Size, "ЭН-05"},
    {sizing::InputName::Nozzle, "18,5"},
}};

inline void TypeTexts(sizing::CalculationInputs& inputs) {
  for (const auto& [input, text] : kTexts) inputs.texts[static_cast<std::size_t>(input)] = text;
}

}  // namespace hand_worked_check
