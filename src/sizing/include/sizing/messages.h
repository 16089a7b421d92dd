#pragma once

#include <string>
#include <string_view>

#include "sizing/number.h"

// The fixed texts the sizing shows the engineer, kept exactly as they stand, misspellings
// ("величну") included: they are the program's established wording.
namespace sizing::message {

// Refusals of the inputs, in the order they are checked.
inline constexpr std::string_view kResistanceUnit = "Выберите величну сопротивления системы";
inline constexpr std::string_view kPressureUnit = "Выберите величну измерения давления";
inline constexpr std::string_view kHeatLoadUnit = "Выберите величну измерения нагрузки";
inline constexpr std::string_view kNotANumber =
    "Неправильный ввод данных. Дробные числа вводятся через запятую!!!";
// kNotANumber advises a comma, which is refused too where the user's settings expect another
// decimal separator; there the separator's name takes the place of the comma's.
inline constexpr std::string_view kCommaName = "запятую";
inline constexpr std::string_view kPointName = "точку";
inline constexpr std::string_view kTemperatureSchedule = "Неправильный температурный график";
inline constexpr std::string_view kHeatLoad = "Неправильная тепловая нагрузка";
inline constexpr std::string_view kResistance = "Неправильное сопротивление системы";
inline constexpr std::string_view kPressure = "Неправильное давление";
// The check calculation's own refusals, after the shared ones of the same kind.
inline constexpr std::string_view kSize = "Выберите типоразмер элеватора";
inline constexpr std::string_view kNozzle = "Неправильный диаметр сопла";

// The conversion refusal under the given separators: kNotANumber itself under a decimal comma.
std::string NotANumber(Separators separators);

// Faults of the checked arithmetic.
inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kInvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view kOverflow = "Floating point overflow";

}  // namespace sizing::message

// The design checks' texts, in the order the checks run; each {} takes a figure or a name, in
// order.
namespace sizing::warning {

inline constexpr std::string_view kHeadShort =
    "Располагаемого перепада недостаточно: {} м при необходимых {} м";
inline constexpr std::string_view kThroatAboveCatalogue =
    "Горловина {} мм больше, чем у самого крупного элеватора {} ({} мм)";
inline constexpr std::string_view kNozzleTooNarrow = "Сопло {} мм меньше 3 мм";
inline constexpr std::string_view kNozzleNotBelowThroat = "Сопло {} мм не меньше горловины {} мм";
inline constexpr std::string_view kInletPressureAboveLimit =
    "Давление на входе {} {} выше допустимого для элеватора {} {}";
inline constexpr std::string_view kSupplyAboveLimit =
    "Температура сетевой воды {} °C выше допустимой для элеватора {} °C";
inline constexpr std::string_view kThroatBelowCatalogue =
    "Горловина {} мм меньше, чем у самого малого элеватора {} ({} мм)";
inline constexpr std::string_view kNoMixing =
    "Коэффициент смешения {}: при температуре сетевой воды {} °C подмешивание не требуется";
// The check calculation's own: an installed nozzle too wide for its throat.
inline constexpr std::string_view kNozzleTooWideToMix =
    "Сопло {} мм слишком велико для горловины {} мм: элеватор не подмешивает";
// The elevator to install, judged against the design's mixed-water temperature.
inline constexpr std::string_view kMixesLessThanDesign =
    "Элеватор {} с горловиной {} мм подмешивает меньше расчетного: после него {} °C вместо {} °C";

}  // namespace sizing::warning

// The lines of the elevator to install, the catalogue size with the nozzle to bore, and of the
// nozzle a check calculation gives for a design load.
namespace sizing::line {

inline constexpr std::string_view kInstallHeading = "Элеватор к установке:";
inline constexpr std::string_view kInstallSize = "Типоразмер элеватора: ";
inline constexpr std::string_view kInstallThroat = "Диаметр горловины = ";
inline constexpr std::string_view kInstallNozzle = "Диаметр сопла к расточке = {} мм";
inline constexpr std::string_view kDesignMixedTemperature =
    "Расчетная температура после элеватора = ";
inline constexpr std::string_view kTemperatureUnit = " °C";
inline constexpr std::string_view kNozzleForLoad =
    "Диаметр сопла для расчетной нагрузки = {} мм, к расточке {} мм";

}  // namespace sizing::line
