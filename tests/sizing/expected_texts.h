#pragma once

#include <string_view>

// The sizing's refusals and the unit lists' positions as the tests expect them, written out here
// rather than taken from the core, so a changed text in the core fails a test.
namespace sizing_test {

// Positions in the unit lists.
inline constexpr int kNoUnit = 0;
inline constexpr int kBar = 1;
inline constexpr int kMegapascal = 2;
inline constexpr int kKgfPerCm2 = 3;
inline constexpr int kMegawatt = 1;
inline constexpr int kGcalPerHour = 2;

namespace message {
inline constexpr std::string_view kResistanceUnit = "Выберите величну сопротивления системы";
inline constexpr std::string_view kPressureUnit = "Выберите величну измерения давления";
inline constexpr std::string_view kHeatLoadUnit = "Выберите величну измерения нагрузки";
inline constexpr std::string_view kNotANumber =
    "Неправильный ввод данных. Дробные числа вводятся через запятую!!!";
inline constexpr std::string_view kNotANumberWithPoint =
    "Неправильный ввод данных. Дробные числа вводятся через точку!!!";
inline constexpr std::string_view kTemperature = "Неправильный температурный график";
inline constexpr std::string_view kHeatLoad = "Неправильная тепловая нагрузка";
inline constexpr std::string_view kResistance = "Неправильное сопротивление системы";
inline constexpr std::string_view kPressure = "Неправильное давление";
}  // namespace message

}  // namespace sizing_test
