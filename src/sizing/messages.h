#pragma once

#include <string_view>

// The fixed texts the sizing shows the engineer, kept exactly as they stand, misspellings
// ("величну") included: they are the program's established wording.
namespace sizing::message {

// Refusals of the inputs, in the order they are checked.
inline constexpr std::string_view kResistanceUnit = "Выберите величну сопротивления системы";
inline constexpr std::string_view kPressureUnit = "Выберите величну измерения давления";
inline constexpr std::string_view kHeatLoadUnit = "Выберите величну измерения нагрузки";
inline constexpr std::string_view kNotANumber =
    "Неправильный ввод данных. Дробные числа вводятся через запятую!!!";
inline constexpr std::string_view kTemperatureSchedule = "Неправильный температурный график";
inline constexpr std::string_view kHeatLoad = "Неправильная тепловая нагрузка";
inline constexpr std::string_view kResistance = "Неправильное сопротивление системы";
inline constexpr std::string_view kPressure = "Неправильное давление";

// Faults of the checked arithmetic.
inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kInvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view kOverflow = "Floating point overflow";

}  // namespace sizing::message
