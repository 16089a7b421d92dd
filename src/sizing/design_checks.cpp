#include "sizing/design_checks.h"

#include <initializer_list>
#include <limits>
#include <string_view>

#include "sizing/arithmetic.h"
#include "sizing/constants.h"
#include "sizing/messages.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

namespace sizing {
namespace {

using namespace checked;

// Puts each value in place of the next {} of the pattern.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  auto value = values.begin();
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t slot = pattern.find("{}", at);
    text += pattern.substr(at, slot - at);
    if (slot == std::string_view::npos) break;
    if (value != values.end()) text += *value++;
    at = slot + 2;
  }
  return text;
}

// 1,4·h·(1 + u)². A head too large for the number type is no head any inlet can give: +Inf, and
// the head check fails, rather than a fault that would undo a complete sizing.
Number RequiredHead(Number pressureDrop, Number mixingCoefficient) {
  try {
    const Number mixed = Add(1, mixingCoefficient);
    return Multiply(Multiply(constant::kRequiredHeadFactor, pressureDrop), Multiply(mixed, mixed));
  } catch (const FloatingPointError&) {
    return std::numeric_limits<Number>::infinity();
  }
}

}  // namespace

DesignVerdict CheckDesign(const DesignFigures& figures, Separators separators) {
  const auto text = [separators](Number value) { return FormatFixed2(value, separators); };
  DesignVerdict verdict{RequiredHead(figures.pressureDrop, figures.mixingCoefficient), {}};
  auto& warnings = verdict.warnings;

  if (figures.availableHead < verdict.requiredHead) {
    warnings.push_back(
        Fill(warning::kHeadShort, {text(figures.availableHead), text(verdict.requiredHead)}));
  }
  // No catalogue device passes the flow of a wider throat, although the size rule names the
  // largest one for it.
  const TElevator& largest = SizeCatalogue.back();
  if (figures.throatDiameter > largest.Throat) {
    warnings.push_back(Fill(warning::kThroatAboveCatalogue,
                            {text(figures.throatDiameter), largest.Name, text(largest.Throat)}));
  }
  if (figures.nozzleDiameter < constant::kSmallestNozzle) {
    warnings.push_back(Fill(warning::kNozzleTooNarrow, {text(figures.nozzleDiameter)}));
  }
  // A nozzle as wide as the throat leaves no annulus for the return water: no ejector.
  if (figures.nozzleDiameter >= figures.throatDiameter) {
    warnings.push_back(Fill(warning::kNozzleNotBelowThroat,
                            {text(figures.nozzleDiameter), text(figures.throatDiameter)}));
  }
  const PressureUnit* inletUnit = FindPressureUnit(figures.inletUnit);
  if (inletUnit != nullptr && figures.inletPressureAsTyped > inletUnit->workingPressureLimit) {
    warnings.push_back(Fill(warning::kInletPressureAboveLimit,
                            {text(figures.inletPressureAsTyped), inletUnit->inletName,
                             text(inletUnit->workingPressureLimit), inletUnit->inletName}));
  }
  if (figures.supplyTemperature > constant::kHighestSupplyTemperature) {
    warnings.push_back(
        Fill(warning::kSupplyAboveLimit,
             {text(figures.supplyTemperature), text(constant::kHighestSupplyTemperature)}));
  }
  return verdict;
}

}  // namespace sizing
