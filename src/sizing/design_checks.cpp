/*
 * Turns computed figures into the head a design requires and a list of warning texts for the user.
 * The checks append to one shared list, so the order in which a caller runs them is the order of
 * the texts. CheckDesign runs the sizing's set of checks, while the check of an installed elevator
 * and the choice of one to install pick their own from the same class. A failed check adds a text
 * and stops nothing; those that return a value let the caller record the fault as well. Texts() is
 * called on a moved list, so it comes last.
 */
#include "sizing/design_checks.h"

#include <limits>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/constants.h"
#include "sizing/messages.h"
#include "sizing/saturation.h"
#include "sizing/sizing.h"

namespace sizing {

using namespace checked;

// The head grows with the square of the whole mixed flow, 1 + u: at a mixing of 2 the pressure
// drop is multiplied by 9, and by the constant factor.
Number RequiredHead(Number pressureDrop, Number mixingCoefficient) {
  try {
    const Number mixed = Add(1, mixingCoefficient);
    return Multiply(Multiply(constant::kRequiredHeadFactor, pressureDrop), Multiply(mixed, mixed));
  } catch (const FloatingPointError&) {
    // Any finite head is below infinity, so CheckHead still warns where the figure cannot be
    // computed, and the fault doesn't end the run.
    return std::numeric_limits<Number>::infinity();
  }
}

// The least inlet pressure, in metres of water above atmospheric, that keeps the supply liquid.
// The supply must be below the critical temperature, which CheckBoiling makes sure of first.
Number NonBoilingPressure(Number supplyTemperature) {
  const Number saturation = SaturationPressure(Add(supplyTemperature, kZeroCelsius));  // MPa
  const Number megapascal = FindUnit(Quantity::Pressure, Unit::Megapascal)->factor;
  const Number atmosphere = Multiply(constant::kAtmosphericPressure, kMetresOfWaterPerKilopascal);
  // Saturation pressure is absolute, so one atmosphere comes off to compare it with a gauge
  // reading; both terms have to be in metres by then.
  return Add(Subtract(Multiply(saturation, megapascal), atmosphere), constant::kBoilingReserve);
}

// Fills the pattern at once, because the values are often views of temporary strings that die with
// the calling statement. Within the class this name hides the arithmetic Add.
void DesignWarnings::Add(std::string_view pattern, std::initializer_list<std::string_view> values) {
  texts_.push_back(Fill(pattern, values));
}

std::string DesignWarnings::Text(Number value) const { return FormatFixed2(value, separators_); }

void DesignWarnings::CheckHead(Number availableHead, Number requiredHead) {
  if (availableHead < requiredHead) {
    Add(warning::kHeadShort, {Text(availableHead), Text(requiredHead)});
  }
}

// No catalogue device passes the flow of a wider throat, although the size rule names the largest
// one for it.
void DesignWarnings::CheckThroatNotAboveCatalogue(Number throatDiameter) {
  // Relies on the catalogue running from the smallest throat to the largest; a throat equal to the
  // last one passes.
  const TElevator& largest = SizeCatalogue.back();
  if (throatDiameter > largest.Throat) {
    Add(warning::kThroatAboveCatalogue, {Text(throatDiameter), largest.Name, Text(largest.Throat)});
  }
}

void DesignWarnings::CheckNozzleNotTooNarrow(Number nozzleDiameter) {
  // NozzleToBore raises its bore to this same limit, so the nozzle bored can be wider than the one
  // reported here.
  if (nozzleDiameter < constant::kSmallestNozzle) {
    Add(warning::kNozzleTooNarrow, {Text(nozzleDiameter)});
  }
}

// A nozzle as wide as the throat leaves no annulus for the return water: no ejector.
void DesignWarnings::CheckNozzleBelowThroat(Number nozzleDiameter, Number throatDiameter) {
  if (nozzleDiameter >= throatDiameter) {
    Add(warning::kNozzleNotBelowThroat, {Text(nozzleDiameter), Text(throatDiameter)});
  }
}

void DesignWarnings::CheckInletPressure(Number inletPressureAsTyped, Unit inletUnit) {
  const UnitRow* const unit = FindUnit(Quantity::Pressure, inletUnit);
  // The limit is kept per unit and compared with the figure as typed, so no conversion can shift
  // the boundary. A unit without a row gives no warning.
  if (unit != nullptr && inletPressureAsTyped > unit->workingPressureLimit) {
    Add(warning::kInletPressureAboveLimit,
        {Text(inletPressureAsTyped), unit->name, Text(unit->workingPressureLimit), unit->name});
  }
}

void DesignWarnings::CheckSupplyTemperature(Number supplyTemperature) {
  if (supplyTemperature > constant::kHighestSupplyTemperature) {
    Add(warning::kSupplyAboveLimit,
        {Text(supplyTemperature), Text(constant::kHighestSupplyTemperature)});
  }
}

// The size rule names no device for it: say why rather than leave the verdict bare.
void DesignWarnings::CheckThroatNotBelowCatalogue(Number throatDiameter) {
  const TElevator& smallest = SizeCatalogue.front();
  if (throatDiameter < smallest.Throat) {
    Add(warning::kThroatBelowCatalogue,
        {Text(throatDiameter), smallest.Name, Text(smallest.Throat)});
  }
}

// Supply water already at the heating system's temperature needs no return water mixed in, and so
// no elevator.
void DesignWarnings::CheckMixingNeeded(Number mixingCoefficient, Number supplyTemperature) {
  // Exactly 0, the same test by which ChooseElevatorToInstall returns no choice.
  if (mixingCoefficient == 0) {
    Add(warning::kNoMixing, {Text(mixingCoefficient), Text(supplyTemperature)});
  }
}

bool DesignWarnings::CheckNegativeMixing(Number mixingCoefficient, Number nozzleDiameter,
                                         Number throatDiameter) {
  if (!(mixingCoefficient < 0)) return false;
  Add(warning::kNozzleTooWideToMix, {Text(nozzleDiameter), Text(throatDiameter)});
  return true;
}

// Mixed water hotter than the design means too little return water, hence Less. The band is
// relative and includes its edges: a tolerance of 0.05 around 95 would accept 90.25 to 99.75. It
// presumes a design temperature above 0.
Mixing MixingAgainstDesign(Number mixedTemperature, Number designTemperature) {
  if (mixedTemperature > designTemperature * (1 + constant::kMixedTemperatureTolerance)) {
    return Mixing::Less;
  }
  if (mixedTemperature < designTemperature * (1 - constant::kMixedTemperatureTolerance)) {
    return Mixing::More;
  }
  return Mixing::AsDesigned;
}

Mixing DesignWarnings::CheckMixesAsDesigned(std::string_view size, Number throatDiameter,
                                            Number mixedTemperature, Number designTemperature) {
  const Mixing mixing = MixingAgainstDesign(mixedTemperature, designTemperature);
  if (mixing != Mixing::AsDesigned) {
    Add(mixing == Mixing::Less ? warning::kMixesLessThanDesign : warning::kMixesMoreThanDesign,
        {size, Text(throatDiameter), Text(mixedTemperature), Text(designTemperature)});
  }
  return mixing;
}

// Unlike CheckHead, names the size, whose required head follows from its own mixing and not the
// design's.
bool DesignWarnings::CheckSizeHead(std::string_view size, Number nozzleHead, Number requiredHead) {
  if (!(nozzleHead < requiredHead)) return false;
  Add(warning::kSizeHeadShort, {size, Text(nozzleHead), Text(requiredHead)});
  return true;
}

void DesignWarnings::CheckReturnPressure(Number outletPressure) {
  if (outletPressure > constant::kRadiatorPressureLimit) {
    Add(warning::kReturnAboveRadiators, {Text(outletPressure)});
  }
}

// Above the critical temperature no pressure keeps the water liquid, and the equation gives none.
void DesignWarnings::CheckBoiling(Number inletPressure, Number supplyTemperature) {
  if (supplyTemperature >= kCriticalTemperatureCelsius) {
    return Add(warning::kSupplyAboveCritical, {Text(supplyTemperature)});
  }
  const Number least = NonBoilingPressure(supplyTemperature);
  if (inletPressure < least) {
    Add(warning::kInletBoils, {Text(inletPressure), Text(supplyTemperature), Text(least)});
  }
}

void DesignWarnings::CheckBuildingHeight(Number outletPressure, Number buildingHeight) {
  // Qualified because the member Add would be found first. The pressure must be in metres, to
  // compare with a height: a building of 20 m needs 20 plus the reserve at the outlet.
  if (outletPressure < checked::Add(buildingHeight, constant::kHeightReserve)) {
    Add(warning::kReturnBelowBuilding, {Text(outletPressure), Text(buildingHeight)});
  }
}

// Both pressures in metres of water, not as typed; without a height the last check is skipped.
void DesignWarnings::CheckBuildingInput(Number inletPressure, Number outletPressure,
                                        Number supplyTemperature,
                                        std::optional<Number> buildingHeight) {
  CheckReturnPressure(outletPressure);
  CheckBoiling(inletPressure, supplyTemperature);
  if (buildingHeight) CheckBuildingHeight(outletPressure, *buildingHeight);
}

DesignVerdict CheckDesign(const DesignFigures& figures, Separators separators) {
  const Number requiredHead = RequiredHead(figures.pressureDrop, figures.mixingCoefficient);
  DesignWarnings warnings(separators);
  warnings.CheckHead(figures.availableHead, requiredHead);
  warnings.CheckThroatNotAboveCatalogue(figures.throatDiameter);
  warnings.CheckNozzleNotTooNarrow(figures.nozzleDiameter);
  warnings.CheckNozzleBelowThroat(figures.nozzleDiameter, figures.throatDiameter);
  warnings.CheckInletPressure(figures.inletPressureAsTyped, figures.inletUnit);
  warnings.CheckSupplyTemperature(figures.supplyTemperature);
  warnings.CheckThroatNotBelowCatalogue(figures.throatDiameter);
  warnings.CheckMixingNeeded(figures.mixingCoefficient, figures.supplyTemperature);
  return {requiredHead, std::move(warnings).Texts()};
}

}  // namespace sizing
