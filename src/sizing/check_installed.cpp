#include "sizing/check_installed.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/constants.h"
#include "sizing/design_checks.h"
#include "sizing/elevator_to_install.h"
#include "sizing/messages.h"

namespace sizing {

namespace {

using namespace checked;

// The sizing's order of unit refusals; the heat load's only with a design load.
constexpr std::span<const UnitList> kUnitOrderWithoutLoad(kUnitRefusalOrder.data(), 3);
static_assert(kUnitRefusalOrder.back() == UnitList::HeatLoad);

constexpr InputOrder kCheckOrder = ReadingOrder(Calculated::Check);

// The outcome's figures of the texts, as typed.
constexpr KeptTexts<CheckFigures, 5> kKeptTexts{{
    {InputName::PressureDrop, &CheckFigures::PressureDrop},
    {InputName::TemprHigh, &CheckFigures::TemprHigh},
    {InputName::TemprLow, &CheckFigures::TemprLow},
    {InputName::OutPressure, &CheckFigures::OutPressure},
    {InputName::InPressure, &CheckFigures::InPressure},
}};

Number Squared(Number value) { return Multiply(value, value); }

// The mix of supply and return water in the proportion 1 : u.
Number MixedTemperature(Number supply, Number returnTemperature, Number mixingCoefficient) {
  return Divide(Add(supply, Multiply(mixingCoefficient, returnTemperature)),
                Add(1, mixingCoefficient));
}

// The heat the flow gives off cooling from the supply down to the design return temperature.
Number HeatOutput(Number waterFlow, Number supply, Number returnTemperature) {
  return Divide(Multiply(waterFlow, Subtract(supply, returnTemperature)), constant::kFlowFactor);
}

// The figures of a check once every input has passed, pressures as typed, the resistance in
// metres, the load in Gcal/h.
struct Typed {
  Number pressureDropInMetres;
  Number supply;
  Number returnTemperature;
  Number outPressure;
  Number inPressure;
  const TElevator* size;
  Number nozzle;
  std::optional<Number> heatLoad;
  Number mixedTemperature;
  std::optional<Number> buildingHeight;
};

class Check : public Calculation<Check, CheckOutcome> {
 public:
  explicit Check(const FigureInputs& inputs) : Calculation(inputs.separators), inputs_(inputs) {}

 private:
  friend Calculation;
  using CheckRefusal = Refusal<RefusedInput>;

  void Steps() {
    if (const std::optional<Typed> typed = Read()) Compute(*typed);
  }

  // Refuses the first faulty input, in the sizing's order for the inputs it shares.
  std::optional<Typed> Read() {
    const bool loadGiven = inputs_.Given(InputName::HeatLoad);
    if (const auto list =
            FirstMissingUnit(loadGiven ? kUnitRefusalOrder : kUnitOrderWithoutLoad, inputs_)) {
      return Refused({MissingUnitMessage(*list), *list});
    }
    // A size is chosen from a list, like the units, so it is asked for before any text is read.
    const TElevator* const size = inputs_.size;
    if (size == nullptr) return Refused({message::kSize, InputName::Size});
    if (const auto unread = KeepFigures(kCheckOrder, inputs_, kKeptTexts, outcome_.figures)) {
      return Refused({message::NotANumber(NumberSeparators()), *unread});
    }
    const CheckFigures& read = outcome_.figures;
    const Number mixedTemperature = *inputs_.Figure(InputName::MixedTemperature);
    if (IsWrongSchedule(*read.TemprHigh, *read.TemprLow, mixedTemperature)) {
      return Refused({message::kTemperatureSchedule, InputName::TemprHigh});
    }
    // The nozzle stands where the sizing checks its heat load: between the schedule and the
    // resistance.
    const std::optional<Number>& nozzle = inputs_.Figure(InputName::Nozzle);
    if (!nozzle || !Less(0, *nozzle)) return Refused({message::kNozzleRefused, InputName::Nozzle});
    outcome_.figures.NozzleDiameter = *nozzle;
    std::optional<Number> heatLoad;
    const OptionalFigure load = OptionalInput(inputs_, InputName::HeatLoad);
    if (RefusedAsNoFigure(load, InputName::HeatLoad)) return std::nullopt;
    if (load.given) {
      if (Less(*load.figure, 0)) return Refused({message::kHeatLoad, InputName::HeatLoad});
      heatLoad =
          Keep(&CheckFigures::HeatLoad, InGcalPerHour(*load.figure, UnitOf(UnitList::HeatLoad)));
    }
    if (IsWrongResistance(*read.PressureDrop)) {
      return Refused({message::kResistance, InputName::PressureDrop});
    }
    const OptionalFigure height = OptionalInput(inputs_, InputName::BuildingHeight);
    if (RefusedAsNoFigure(height, InputName::BuildingHeight)) return std::nullopt;
    outcome_.figures.ThroatDiameter = size->Throat;
    return Typed{ResistanceInMetres(*read.PressureDrop, UnitOf(UnitList::PressureDrop)),
                 *read.TemprHigh,
                 *read.TemprLow,
                 *read.OutPressure,
                 *read.InPressure,
                 size,
                 *nozzle,
                 heatLoad,
                 mixedTemperature,
                 height.figure};
  }

  std::nullopt_t Refused(const CheckRefusal& refusal) {
    Refuse(refusal);
    return std::nullopt;
  }

  // Each line is written as soon as its figure is known: a fault in the next figure leaves it.
  void Compute(const Typed& typed) {
    const Number inPressure =
        Keep(&CheckFigures::InPressure, InMetres(typed.inPressure, UnitOf(UnitList::InPressure)));
    const Number outPressure = Keep(&CheckFigures::OutPressure,
                                    InMetres(typed.outPressure, UnitOf(UnitList::OutPressure)));
    const Number head = Keep(&CheckFigures::AvailableHead, AvailableHead(inPressure, outPressure));
    WriteFigureLine(line::kAvailableHead, head, line::kAvailableHeadUnit);
    if (!Less(outPressure, inPressure)) {
      return Refuse({message::kPressure, InputName::OutPressure});
    }

    const Number nozzleHead = inputs_.nozzleHead.value_or(head);
    const Number flow = Keep(&CheckFigures::WaterFlow, NozzleFlow(typed.nozzle, nozzleHead));
    WriteFigureLine(line::kNozzleFlow, flow, line::kWaterFlowUnit);
    const Number throat = typed.size->Throat;
    const Number mixing = Keep(&CheckFigures::MixingCoefficient,
                               ThroatMixing(throat, typed.pressureDropInMetres, flow));
    WriteFigureLine(line::kCheckedMixing, mixing);
    // Below 0 the throat passes less than the nozzle: the mixing formulas no longer hold.
    std::optional<Number> mixed;
    if (!Less(mixing, 0)) {
      mixed = Keep(&CheckFigures::MixedTemperature,
                   MixedTemperature(typed.supply, typed.returnTemperature, mixing));
      WriteFigureLine(line::kMixedTemperature, *mixed, line::kTemperatureUnit);
      const Number heat =
          Keep(&CheckFigures::HeatOutput, HeatOutput(flow, typed.supply, typed.returnTemperature));
      Line(Fill(line::kHeatOutput, {Fixed(typed.returnTemperature), Fixed(heat)}));
    }
    if (typed.heatLoad) NozzleForLoad(typed, *typed.heatLoad, head);
    CheckInstallation(typed, nozzleHead, mixing, mixed);
  }

  // The nozzle the sizing would compute for the design load at the head the nozzle may take of
  // today's, the one to bore, and the orifice that burns the rest.
  void NozzleForLoad(const Typed& typed, Number heatLoad, Number head) {
    const Number flow = WaterFlow(heatLoad, typed.supply, typed.returnTemperature);
    const Number designMixing =
        DesignMixing(typed.supply, typed.returnTemperature, typed.mixedTemperature);
    const Number nozzleHead =
        NozzleHead(head, RequiredHead(typed.pressureDropInMetres, designMixing));
    const Number nozzle = Keep(&CheckFigures::NozzleForLoad, NozzleDiameter(flow, nozzleHead));
    Line(Fill(line::kNozzleForLoad, {Fixed(nozzle), NozzleToBore(nozzle, NumberSeparators())}));
    outcome_.orifice = OrificeFor(flow, Subtract(head, nozzleHead), NumberSeparators());
    if (outcome_.orifice) {
      outcome_.lines.insert(outcome_.lines.end(), outcome_.orifice->lines.begin(),
                            outcome_.orifice->lines.end());
    }
  }

  // A nozzle too wide to mix is said once, as such, not also as a nozzle not below the throat.
  void CheckInstallation(const Typed& typed, Number nozzleHead, Number mixing,
                         std::optional<Number> mixed) {
    const Number throat = typed.size->Throat;
    DesignWarnings warnings(NumberSeparators());
    warnings.CheckNegativeMixing(mixing, typed.nozzle, throat);
    const Number requiredHead = RequiredHead(typed.pressureDropInMetres, mixing);
    warnings.CheckHead(nozzleHead, requiredHead);
    if (mixed) warnings.CheckNozzleBelowThroat(typed.nozzle, throat);
    warnings.CheckInletPressure(typed.inPressure, UnitOf(UnitList::InPressure));
    warnings.CheckSupplyTemperature(typed.supply);
    if (mixed) {
      warnings.CheckMixesAsDesigned(typed.size->Name, throat, *mixed, typed.mixedTemperature);
    }
    // The pressures in metres, as the run converted them.
    warnings.CheckBuildingInput(*outcome_.figures.InPressure, *outcome_.figures.OutPressure,
                                typed.supply, typed.buildingHeight);
    outcome_.requiredHead = requiredHead;
    outcome_.warnings = std::move(warnings).Texts();
  }

  Unit UnitOf(UnitList list) const { return inputs_.UnitOf(list); }
  std::string Fixed(Number value) const { return FormatFixed2(value, NumberSeparators()); }

  const FigureInputs& inputs_;
};

}  // namespace

Number NozzleFlow(Number nozzleDiameter, Number availableHead) {
  return Multiply(Squared(Divide(nozzleDiameter, constant::kNozzleCoefficient)),
                  SquareRoot(availableHead));
}

Number ThroatMixing(Number throatDiameter, Number pressureDrop, Number waterFlow) {
  const Number mixedFlow =
      Divide(Multiply(Squared(Divide(throatDiameter, constant::kThroatCoefficient)),
                      SquareRoot(pressureDrop)),
             waterFlow);
  return Subtract(mixedFlow, 1);
}

CheckOutcome CheckInstalled(const FigureInputs& inputs) { return Check(inputs).Run(); }

CheckOutcome CheckInstalled(const CalculationInputs& inputs) {
  return CheckInstalled(ReadInputs(inputs));
}

}  // namespace sizing
