#pragma once

#include <string>
#include <string_view>

#include "sizing/number.h"

// Every text the core gives the engineer: the refusals, the result lines and the design checks, of
// the sizing and of the check calculation. Kept exactly as they stand, misspellings ("величну",
// "плдходит") included: they are the program's established wording.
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
inline constexpr std::string_view kNozzleRefused = "Неправильный диаметр сопла";
// The sizing's reserve on the mixing coefficient when it is not from 1 up to 1,3 inclusive
inline constexpr std::string_view kMixingReserve =
    "Неправильный запас к коэффициенту смешения: допускается от 1 до 1,3";

// The conversion refusal under the given separators: kNotANumber itself under a decimal comma.
inline std::string NotANumber(Separators separators) {
  std::string separator;
  switch (separators.decimal) {
    case U',':
      separator = kCommaName;
      break;
    case U'.':
      separator = kPointName;
      break;
    default:
      separator = "«" + EncodeUtf8(separators.decimal) + "»";
  }
  std::string text(kNotANumber);
  return text.replace(text.find(kCommaName), kCommaName.size(), separator);
}

// Faults of the checked arithmetic.
inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kInvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view kOverflow = "Floating point overflow";

}  // namespace sizing::message

// The result lines, in the order they are written: a label takes its figure, with two decimals and
// the user's separator, and then its unit.
namespace sizing::line {

// The sizing's.
inline constexpr std::string_view kWaterFlow = "Расход сетевой воды на отопление = ";
inline constexpr std::string_view kWaterFlowUnit = " т/час";
inline constexpr std::string_view kMixingCoefficient = "Расчетный коэффициент смешения = ";
// After the mixing coefficient of a sizing with a reserve above 1, which it includes.
inline constexpr std::string_view kMixingReserve = " с запасом {}";
inline constexpr std::string_view kAvailableHead = "Располагаемый перепад на вводе = ";
inline constexpr std::string_view kAvailableHeadUnit = " м";
inline constexpr std::string_view kThroat = "Диаметр горловины (камеры смешения) = ";
inline constexpr std::string_view kNozzleDiameter = "Диаметр сопла (воронки) = ";
inline constexpr std::string_view kDiameterUnit = " мм";
inline constexpr std::string_view kResultHeading = "Результат подбора:";
inline constexpr std::string_view kSizeFits =
    "Для Ваших параметров подходит регулирующий гидроэлеватор ";
inline constexpr std::string_view kNoSizeFits =
    "Для Ваших параметров регулирующий гидроэлеватор не плдходит";

// The check calculation's, after its available head, written as the sizing's.
inline constexpr std::string_view kNozzleFlow = "Расход сетевой воды через сопло = ";
inline constexpr std::string_view kCheckedMixing = "Коэффициент смешения = ";
inline constexpr std::string_view kMixedTemperature = "Температура воды после элеватора = ";
inline constexpr std::string_view kTemperatureUnit = " °C";
// Each {} takes a figure, in order.
inline constexpr std::string_view kHeatOutput =
    "Тепловая мощность при обратной воде {} °C = {} Гкал/час";

// The elevator to install, the catalogue size with the nozzle to bore, and the nozzle a check
// calculation gives for a design load.
inline constexpr std::string_view kInstallHeading = "Элеватор к установке:";
inline constexpr std::string_view kInstallSize = "Типоразмер элеватора: ";
inline constexpr std::string_view kInstallThroat = "Диаметр горловины = ";
inline constexpr std::string_view kInstallNozzle = "Диаметр сопла к расточке = {} мм";
inline constexpr std::string_view kDesignMixedTemperature =
    "Расчетная температура после элеватора = ";
inline constexpr std::string_view kNozzleForLoad =
    "Диаметр сопла для расчетной нагрузки = {} мм, к расточке {} мм";
// What every size near the computed throat is shown under, with its figures and checks.
inline constexpr std::string_view kCandidatesHeading = "Типоразмеры рядом с расчетной горловиной";
inline constexpr std::string_view kInstallRequiredHead =
    "Необходимый перепад для работы элеватора = ";
// The orifice that burns the head above what the nozzle may work on: the count, the bore and the
// head each burns; then the head that even three of the smallest leave.
inline constexpr std::string_view kOrifice =
    "Дроссельная шайба перед элеватором: {} × {} мм, гасит {} м";
inline constexpr std::string_view kOrificesInSeries =
    "Дроссельные шайбы перед элеватором: {} × {} мм, гасит каждая {} м";
inline constexpr std::string_view kUnburntHead = "Не погашено шайбами: {} м";
// Why the size the verdict names is not the one to install: the size, then one of the reasons.
inline constexpr std::string_view kVerdictSizeFails = "{} по подбору: {}";
inline constexpr std::string_view kVerdictSizeHeadShort =
    "располагаемого перепада недостаточно: {} м при необходимых {} м";
inline constexpr std::string_view kVerdictSizeMixes = "после него {} °C вместо {} °C";
inline constexpr std::string_view kVerdictSizeDoesNotMix = "элеватор не подмешивает";
// The one line that says what to install where the verdict's size alone does not: the size and
// the nozzle, the orifice if any, and why the verdict's size is not it, with one of the reasons.
inline constexpr std::string_view kInstallNote = "К установке {}, сопло {} мм";
inline constexpr std::string_view kInstallNoteOrifice = ", дроссельная шайба {} × {} мм";
inline constexpr std::string_view kInstallNoteVerdictSize = ": {} по подбору {}";
inline constexpr std::string_view kNoteHeadShort =
    "недостаточно располагаемого перепада, {} м при необходимых {} м";
inline constexpr std::string_view kNoteMixesLess =
    "подмешивает меньше расчетного, {} °C вместо {} °C";
inline constexpr std::string_view kNoteMixesMore =
    "подмешивает больше расчетного, {} °C вместо {} °C";
inline constexpr std::string_view kNoteDoesNotMix = "не подмешивает";

}  // namespace sizing::line

// The design checks' texts, in the order the checks run; each {} takes a figure or a name, in
// order.
namespace sizing::warning {

// What the failed checks of a sizing are shown under.
inline constexpr std::string_view kHeading = "Замечания к подбору";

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
inline constexpr std::string_view kMixesMoreThanDesign =
    "Элеватор {} с горловиной {} мм подмешивает больше расчетного: после него {} °C вместо {} °C";
// A size of the elevator to install, against the head it needs at its own mixing.
inline constexpr std::string_view kSizeHeadShort =
    "Для {} располагаемого перепада недостаточно: {} м при необходимых {} м";
// After the checks of the elevator to install, when no size gives the design.
inline constexpr std::string_view kMixingPumpNeeded =
    "Ни один типоразмер каталога не дает расчетного смешения: нужен насос смешения";
// The building's input, the pressures in metres of water column.
inline constexpr std::string_view kReturnAboveRadiators =
    "Давление в обратном трубопроводе {} м выше допустимого для чугунных радиаторов 60 м";
inline constexpr std::string_view kInletBoils =
    "Давления на входе {} м недостаточно, чтобы вода при {} °C не вскипала: нужно не менее {} м";
inline constexpr std::string_view kSupplyAboveCritical =
    "Вода при {} °C не остается жидкой ни при каком давлении: это не ниже критической "
    "температуры воды 373,946 °C";
inline constexpr std::string_view kReturnBelowBuilding =
    "Давление в обратном трубопроводе {} м меньше высоты здания {} м с запасом 5 м: верхние "
    "приборы опорожнятся";

}  // namespace sizing::warning
