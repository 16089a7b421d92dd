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

// The sizing's order of reading the shared texts.
constexpr std::array<std::pair<CheckField, std::optional<Number> CheckFigures::*>, 5> kSharedTexts{{
    {CheckField::PressureDrop, &CheckFigures::PressureDrop},
    {CheckField::TemprHigh, &CheckFigures::TemprHigh},
    {CheckField::TemprLow, &CheckFigures::TemprLow},
    {CheckField::OutPressure, &CheckFigures::OutPressure},
    {CheckField::InPressure, &CheckFigures::InPressure},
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
  Number pressureDrop;
  Number supply;
  Number returnTemperature;
  Number outPressure;
  Number inPressure;
  const TElevator* size;
  Number nozzle;
  std::optional<Number> heatLoad;
};

class Check : public Calculation<Check, CheckOutcome> {
 public:
  explicit Check(const CheckFigureInputs& inputs)
      : Calculation(inputs.separators), inputs_(inputs) {}

 private:
  friend Calculation;
  using CheckRefusal = Refusal<CheckRefusedInput>;

  void Steps() {
    if (const std::optional<Typed> typed = Read()) Compute(*typed);
  }

  // Refuses the first faulty input, in the sizing's order for the inputs it shares.
  std::optional<Typed> Read() {
    const bool loadGiven = inputs_.loadGiven;
    if (const auto list =
            FirstMissingUnit(loadGiven ? kUnitRefusalOrder : kUnitOrderWithoutLoad, inputs_)) {
      return Refused({MissingUnitMessage(*list), *list});
    }
    // A size is chosen from a list, like the units, so it is asked for before any text is read.
    const TElevator* const size = inputs_.size;
    if (size == nullptr) return Refused({message::kSize, CheckField::Size});
    if (const auto unread = KeepFigures(kSharedTexts, inputs_, outcome_.figures)) {
      return Refused({message::NotANumber(NumberSeparators()), *unread});
    }
    const CheckFigures& read = outcome_.figures;
    if (IsWrongSchedule(*read.TemprHigh, *read.TemprLow, inputs_.mixedTemperature)) {
      return Refused({message::kTemperatureSchedule, CheckField::TemprHigh});
    }
    // The nozzle stands where the sizing checks its heat load: between the schedule and the
    // resistance.
    const std::optional<Number>& nozzle = inputs_.Figure(CheckField::Nozzle);
    if (!nozzle || !Less(0, *nozzle)) return Refused({message::kNozzle, CheckField::Nozzle});
    outcome_.figures.NozzleDiameter = *nozzle;
    std::optional<Number> heatLoad;
    if (loadGiven) {
      const std::optional<Number>& load = inputs_.Figure(CheckField::HeatLoad);
      if (!load) return Refused({message::NotANumber(NumberSeparators()), CheckField::HeatLoad});
      if (Less(*load, 0)) return Refused({message::kHeatLoad, CheckField::HeatLoad});
      heatLoad = Keep(&CheckFigures::HeatLoad, InGcalPerHour(*load));
    }
    if (IsWrongResistance(*read.PressureDrop)) {
      return Refused({message::kResistance, CheckField::PressureDrop});
    }
    outcome_.figures.ThroatDiameter = size->Throat;
    return Typed{ResistanceInMetres(*read.PressureDrop, UnitOf(UnitList::PressureDrop)),
                 *read.TemprHigh,
                 *read.TemprLow,
                 *read.OutPressure,
                 *read.InPressure,
                 size,
                 *nozzle,
                 heatLoad};
  }

  Number InGcalPerHour(Number typed) const {
    return Multiply(typed, FindUnit(Quantity::HeatLoad, UnitOf(UnitList::HeatLoad))->factor);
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
    Figure(line::kAvailableHead, head, line::kAvailableHeadUnit);
    if (!Less(outPressure, inPressure)) {
      return Refuse({message::kPressure, CheckField::OutPressure});
    }

    const Number nozzleHead = inputs_.nozzleHead.value_or(head);
    const Number flow = Keep(&CheckFigures::WaterFlow, NozzleFlow(typed.nozzle, nozzleHead));
    Figure(line::kNozzleFlow, flow, line::kWaterFlowUnit);
    const Number throat = typed.size->Throat;
    const Number mixing =
        Keep(&CheckFigures::MixingCoefficient, ThroatMixing(throat, typed.pressureDrop, flow));
    Figure(line::kCheckedMixing, mixing);
    // Below 0 the throat passes less than the nozzle: the mixing formulas no longer hold.
    std::optional<Number> mixed;
    if (!Less(mixing, 0)) {
      mixed = Keep(&CheckFigures::MixedTemperature,
                   MixedTemperature(typed.supply, typed.returnTemperature, mixing));
      Figure(line::kMixedTemperature, *mixed, line::kTemperatureUnit);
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
        DesignMixing(typed.supply, typed.returnTemperature, inputs_.mixedTemperature);
    const Number nozzleHead = NozzleHead(head, RequiredHead(typed.pressureDrop, designMixing));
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
    warnings.CheckMixing(mixing, typed.nozzle, throat);
    const Number requiredHead = RequiredHead(typed.pressureDrop, mixing);
    warnings.CheckHead(nozzleHead, requiredHead);
    if (mixed) warnings.CheckNozzleBelowThroat(typed.nozzle, throat);
    warnings.CheckInletPressure(typed.inPressure, UnitOf(UnitList::InPressure));
    warnings.CheckSupplyTemperature(typed.supply);
    if (mixed) {
      warnings.CheckMixesAsDesigned(typed.size->Name, throat, *mixed, inputs_.mixedTemperature);
    }
    outcome_.requiredHead = requiredHead;
    outcome_.warnings = std::move(warnings).Texts();
  }

  Unit UnitOf(UnitList list) const { return inputs_.UnitOf(list); }
  std::string Fixed(Number value) const { return FormatFixed2(value, NumberSeparators()); }

  const CheckFigureInputs& inputs_;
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

CheckOutcome CheckInstalled(const CheckFigureInputs& inputs) { return Check(inputs).Run(); }

CheckOutcome CheckInstalled(const CheckInputs& inputs) {
  CheckFigureInputs read;
  static_cast<CommonInputs&>(read) = inputs;
  read.figures = ReadFigures(inputs.texts, inputs.separators);
  read.size = FindSize(inputs.Text(CheckField::Size));
  read.loadGiven = LoadGiven(inputs.Text(CheckField::HeatLoad));
  return CheckInstalled(read);
}

bool LoadGiven(std::string_view loadText) {
  return loadText.find_first_not_of(" \t") != std::string_view::npos;
}

}  // namespace sizing
