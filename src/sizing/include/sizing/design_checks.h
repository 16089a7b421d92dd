#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sizing/number.h"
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

}  // namespace sizing
