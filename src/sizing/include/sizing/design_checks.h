#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sizing/constants.h"
#include "sizing/number.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

// Whether an elevator of the computed geometry can work at all. The catalogue choice alone says
// nothing of that: it picks the largest size not above the throat, whatever the head or the
// nozzle. These checks run only on a sizing that reached its verdict and never stop it.
namespace sizing {

// The unrounded figures of a complete run that the checks judge.
struct DesignFigures {
  Number availableHead;  // m
  Number pressureDrop;   // m, the system's resistance
  Number mixingCoefficient;
  Number throatDiameter;  // mm
  Number nozzleDiameter;  // mm
  Number inletPressureAsTyped;
  Unit inletUnit;            // a pressure unit
  Number supplyTemperature;  // °C
};

struct DesignVerdict {
  Number requiredHead;                // m; +Inf when it overflows, which then fails the head check
  std::vector<std::string> warnings;  // the failed checks' texts, in the checks' order
};

// Figures in the texts are written with FormatFixed2 and the given separators.
DesignVerdict CheckDesign(const DesignFigures& figures, Separators separators);

// The least gauge pressure, m, at which water of the supply temperature (°C, below the critical
// one) does not boil: its saturation pressure less the atmosphere's, and the reserve.
Number NonBoilingPressure(Number supplyTemperature);

// The head an elevator needs, 1,4·h·(1 + u)² for the resistance h (m) and the mixing u. A head
// too large for the number type is no head any inlet can give: +Inf, which fails the head check,
// rather than a fault that would undo a complete calculation.
Number RequiredHead(Number pressureDrop, Number mixingCoefficient);

// How an elevator's mixed water compares with the design's, within the operating rules' tolerance
// either way.
enum class Mixing { AsDesigned, Less, More };
Mixing MixingAgainstDesign(Number mixedTemperature, Number designTemperature);

// The checks one at a time, for the calculations that run a choice of them in their own order;
// each adds its text when it fails.
class DesignWarnings {
 public:
  explicit DesignWarnings(Separators separators) : separators_(separators) {}

  void CheckHead(Number availableHead, Number requiredHead);
  void CheckThroatNotAboveCatalogue(Number throatDiameter);
  void CheckNozzleNotTooNarrow(Number nozzleDiameter);
  void CheckNozzleBelowThroat(Number nozzleDiameter, Number throatDiameter);
  void CheckInletPressure(Number inletPressureAsTyped, Unit inletUnit);
  void CheckSupplyTemperature(Number supplyTemperature);
  void CheckThroatNotBelowCatalogue(Number throatDiameter);
  void CheckMixingNeeded(Number mixingCoefficient, Number supplyTemperature);
  // An installed nozzle so wide that the throat passes less than the network water: the mixing
  // coefficient comes out below 0.
  // Says whether it failed.
  bool CheckNegativeMixing(Number mixingCoefficient, Number nozzleDiameter, Number throatDiameter);
  // An elevator whose mixed water comes out hotter or colder than the design's by more than the
  // tolerance; says which.
  Mixing CheckMixesAsDesigned(std::string_view size, Number throatDiameter, Number mixedTemperature,
                              Number designTemperature);
  // A size of the elevator to install, whose nozzle works on the given head; says whether it
  // failed.
  bool CheckSizeHead(std::string_view size, Number nozzleHead, Number requiredHead);
  // The building's input as a designer signs it, after the checks of the elevator: the return
  // within the radiators' limit, the inlet high enough for the supply not to boil, the return high
  // enough to keep the top floors full. The pressures in metres of water column, gauge.
  void CheckBuildingInput(Number inletPressure, Number outletPressure, Number supplyTemperature,
                          std::optional<Number> buildingHeight);
  void CheckReturnPressure(Number outletPressure);
  void CheckBoiling(Number inletPressure, Number supplyTemperature);
  void CheckBuildingHeight(Number outletPressure, Number buildingHeight);

  std::vector<std::string> Texts() && { return std::move(texts_); }

 private:
  void Add(std::string_view pattern, std::initializer_list<std::string_view> values);
  std::string Text(Number value) const;

  Separators separators_;
  std::vector<std::string> texts_;
};

}  // namespace sizing
