#pragma once

#include <string_view>

#include "sizing/units.h"

// The sizing's refusals as the tests expect them, written out here rather than taken from the core,
// so a changed text in the core fails a test; and short names for the units.
namespace sizing_test {

inline constexpr sizing::Unit kNoUnit = sizing::Unit::None;
inline constexpr sizing::Unit kBar = sizing::Unit::Bar;
inline constexpr sizing::Unit kMegapascal = sizing::Unit::Megapascal;
inline constexpr sizing::Unit kKgfPerCm2 = sizing::Unit::KgfPerSquareCentimetre;
inline constexpr sizing::Unit kKilopascal = sizing::Unit::Kilopascal;
inline constexpr sizing::Unit kMegawatt = sizing::Unit::Megawatt;
inline constexpr sizing::Unit kGcalPerHour = sizing::Unit::GigacaloriePerHour;
inline constexpr sizing::Unit kKilowatt = sizing::Unit::Kilowatt;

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
inline constexpr std::string_view kSize = "Выберите типоразмер элеватора";
inline constexpr std::string_view kNozzle = "Неправильный диаметр сопла";
}  // namespace message

}  // namespace sizing_test
