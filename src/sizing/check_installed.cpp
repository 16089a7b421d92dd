#include "sizing/check_installed.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/calculation.h"
#include "sizing/constants.h"
#include "sizing/design_checks.h"
#include "sizing/messages.h"

namespace sizing {

namespace line {
constexpr std::string_view kNozzleFlow = "Расход сетевой воды через сопло = ";
constexpr std::string_view kCheckedMixing = "Коэффициент смешения = ";
constexpr std::string_view kMixedTemperature = "Температура воды после элеватора = ";
constexpr std::string_view kTemperatureUnit = " °C";
constexpr std::string_view kHeatOutput = "Тепловая мощность при обратной воде {} °C = {} Гкал/час";
}  // namespace line

namespace {

using namespace checked;

// The sizing's order of unit refusals, without the heat load's, which a check does not read.
constexpr std::array<UnitList, 3> kUnitOrder{UnitList::PressureDrop, UnitList::InPressure,
                                             UnitList::OutPressure};

// The sizing's order of reading the shared texts.
constexpr std::array<std::pair<CheckField, std::optional<Number> CheckFigures::*>, 5> kSharedTexts{{
    {CheckField::PressureDrop, &CheckFigures::PressureDrop},
    {CheckField::TemprHigh, &CheckFigures::TemprHigh},
    {CheckField::TemprLow, &CheckFigures::TemprLow},
    {CheckField::OutPressure, &CheckFigures::OutPressure},
    {CheckField::InPressure, &CheckFigures::InPressure},
}};

const TElevator* FindSize(std::string_view name) {
  const auto found = std::find_if(SizeCatalogue.begin(), SizeCatalogue.end(),
                                  [name](const TElevator& size) { return size.Name == name; });
  return found == SizeCatalogue.end() ? nullptr : &*found;
}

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
// metres.
struct Typed {
  Number pressureDrop;
  Number supply;
  Number returnTemperature;
  Number outPressure;
  Number inPressure;
  Number throat;
  Number nozzle;
};

class Check : public Calculation<Check, CheckOutcome> {
 public:
  explicit Check(const CheckInputs& inputs) : Calculation(inputs.separators), inputs_(inputs) {}

 private:
  friend Calculation;
  using CheckRefusal = Refusal<CheckRefusedInput>;

  void Steps() {
    if (const std::optional<Typed> typed = Read()) Compute(*typed);
  }

  // Refuses the first faulty input, in the sizing's order for the inputs it shares.
  std::optional<Typed> Read() {
    if (const auto list = FirstMissingUnit(kUnitOrder, inputs_)) {
      return Refused({MissingUnitMessage(*list), *list});
    }
    // A size is chosen from a list, like the units, so it is asked for before any text is read.
    const TElevator* const size = FindSize(inputs_.Text(CheckField::Size));
    if (size == nullptr) return Refused({message::kSize, CheckField::Size});
    const auto textOf = [this](CheckField field) -> const std::string& {
      return inputs_.Text(field);
    };
    if (const auto unread =
            ReadFigures(kSharedTexts, textOf, NumberSeparators(), outcome_.figures)) {
      return Refused({message::NotANumber(NumberSeparators()), *unread});
    }
    const CheckFigures& read = outcome_.figures;
    if (IsWrongSchedule(*read.TemprHigh, *read.TemprLow)) {
      return Refused({message::kTemperatureSchedule, CheckField::TemprHigh});
    }
    // The nozzle stands where the sizing checks its heat load: between the schedule and the
    // resistance.
    const std::optional<Number> nozzle =
        ReadFigure(inputs_.Text(CheckField::Nozzle), NumberSeparators());
    if (!nozzle || !Less(0, *nozzle)) return Refused({message::kNozzle, CheckField::Nozzle});
    outcome_.figures.NozzleDiameter = *nozzle;
    if (IsWrongResistance(*read.PressureDrop)) {
      return Refused({message::kResistance, CheckField::PressureDrop});
    }
    outcome_.figures.ThroatDiameter = size->Throat;
    return Typed{ResistanceInMetres(*read.PressureDrop, UnitOf(UnitList::PressureDrop)),
                 *read.TemprHigh,
                 *read.TemprLow,
                 *read.OutPressure,
                 *read.InPressure,
                 size->Throat,
                 *nozzle};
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

    const Number flow = Keep(&CheckFigures::WaterFlow, NozzleFlow(typed.nozzle, head));
    Figure(line::kNozzleFlow, flow, line::kWaterFlowUnit);
    const Number mixing = Keep(&CheckFigures::MixingCoefficient,
                               ThroatMixing(typed.throat, typed.pressureDrop, flow));
    Figure(line::kCheckedMixing, mixing);
    const Number mixed = Keep(&CheckFigures::MixedTemperature,
                              MixedTemperature(typed.supply, typed.returnTemperature, mixing));
    Figure(line::kMixedTemperature, mixed, line::kTemperatureUnit);
    const Number heat =
        Keep(&CheckFigures::HeatOutput, HeatOutput(flow, typed.supply, typed.returnTemperature));
    Line(Fill(line::kHeatOutput, {Fixed(typed.returnTemperature), Fixed(heat)}));
    CheckInstallation(typed, head, mixing);
  }

  void CheckInstallation(const Typed& typed, Number head, Number mixing) {
    DesignWarnings warnings(NumberSeparators());
    warnings.CheckMixing(mixing, typed.nozzle, typed.throat);
    const Number requiredHead = RequiredHead(typed.pressureDrop, mixing);
    warnings.CheckHead(head, requiredHead);
    warnings.CheckNozzleBelowThroat(typed.nozzle, typed.throat);
    warnings.CheckInletPressure(typed.inPressure, UnitOf(UnitList::InPressure));
    warnings.CheckSupplyTemperature(typed.supply);
    outcome_.requiredHead = requiredHead;
    outcome_.warnings = std::move(warnings).Texts();
  }

  Unit UnitOf(UnitList list) const { return inputs_.UnitOf(list); }
  std::string Fixed(Number value) const { return FormatFixed2(value, NumberSeparators()); }

  const CheckInputs& inputs_;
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

CheckOutcome CheckInstalled(const CheckInputs& inputs) { return Check(inputs).Run(); }

}  // namespace sizing
