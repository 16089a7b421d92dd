/*
 * Runs one elevator sizing from the texts and units typed, or stops it at the first refusal.
 * SizeElevator builds a Sizing and runs it; Steps checks units, reads the six figures, converts
 * them, and works out flow, mixing, head, throat and nozzle, each needing results of those before
 * it. What it reaches gathers in outcome_, so a stopped run still hands back its earlier figures
 * and lines. RunSizing carries that outcome to the window and to the long-lived SizingState, where
 * figures a run did not reach keep their older values.
 */
#include "sizing/sizing.h"

#include <array>
#include <optional>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/check_installed.h"
#include "sizing/constants.h"
#include "sizing/design_checks.h"
#include "sizing/messages.h"

namespace sizing {

namespace {

using namespace checked;

// Checked in this order; the first list without a chosen unit names the refusal.
constexpr std::array<UnitList, 4> kUnitOrder{UnitList::PressureDrop, UnitList::InPressure,
                                             UnitList::OutPressure, UnitList::HeatLoad};

// The typed figures, in the order they are parsed.
constexpr std::array<std::pair<Edit, std::optional<Number> SizingFigures::*>, 6> kInputFields{{
    {Edit::PressureDrop, &SizingFigures::PressureDrop},
    {Edit::HeatLoad, &SizingFigures::HeatLoad},
    {Edit::TemprHigh, &SizingFigures::TemprHigh},
    {Edit::TemprLow, &SizingFigures::TemprLow},
    {Edit::OutPressure, &SizingFigures::OutPressure},
    {Edit::InPressure, &SizingFigures::InPressure},
}};

// The working figures of one run once every text has been read; written back to the outcome's
// figures as each is reached.
struct Figures {
  Number pressureDrop;
  Number heatLoad;
  Number temprHigh;
  Number temprLow;
  Number outPressure;
  Number inPressure;
};

// The resistance in metres, as the calculation works it.
Figures TypedFigures(const SizingFigures& read, Unit resistanceUnit) {
  // Positional: all six members are of type Number, so an order that differs from Figures would
  // still compile and swap figures silently. Every optional is dereferenced, so this may be called
  // only once ReadFigures has reported nothing unread.
  return {ResistanceInMetres(*read.PressureDrop, resistanceUnit),
          *read.HeatLoad,
          *read.TemprHigh,
          *read.TemprLow,
          *read.OutPressure,
          *read.InPressure};
}

using SizingRefusal = Refusal<RefusedInput>;

// A wrong schedule is taken up where it starts, at the supply temperature.
std::optional<SizingRefusal> InputRefusal(const Figures& typed, Number mixedTemperature) {
  if (IsWrongSchedule(typed.temprHigh, typed.temprLow, mixedTemperature)) {
    return SizingRefusal{message::kTemperatureSchedule, Edit::TemprHigh};
  }
  // A load of exactly 0 passes; only a negative one is refused.
  if (Less(typed.heatLoad, 0)) return SizingRefusal{message::kHeatLoad, Edit::HeatLoad};
  if (IsWrongResistance(typed.pressureDrop)) {
    return SizingRefusal{message::kResistance, Edit::PressureDrop};
  }
  return std::nullopt;
}

// The share of cooled water mixed in per part of supply water. With 150 supplied, 95 mixed and 70
// as temprLow it is (150 - 95) / (95 - 70) = 2.2. A mixed temperature equal to temprLow makes the
// divisor zero.
Number MixingCoefficient(const Figures& typed, Number mixedTemperature) {
  return Divide(Subtract(typed.temprHigh, mixedTemperature),
                Subtract(mixedTemperature, typed.temprLow));
}

// 8.5 times the fourth root of flow² (1 + mixing)² / resistance.
Number ThroatDiameter(Number waterFlow, Number mixingCoefficient, Number pressureDrop) {
  // Two nested square roots give the fourth root without squaring the flow. For resistance 16,
  // mixing 3 and flow 16: the root of 1/16 is 0.25, 4 * 16 * 0.25 = 16, whose root is 4, and 8.5 *
  // 4 = 34. Regrouping the factors can change the last bits of the result.
  const Number rootOfConductance = SquareRoot(Divide(1, pressureDrop));
  return Multiply(
      constant::kThroatCoefficient,
      SquareRoot(Multiply(Multiply(Add(mixingCoefficient, 1), waterFlow), rootOfConductance)));
}

// The index is a count of fitting rows, so 3 names SizeCatalogue[2]. That row is the largest that
// fits only while the catalogue runs from the smallest throat to the largest.
std::string Verdict(std::int32_t sizeIndex) {
  if (sizeIndex == 0) return std::string(line::kNoSizeFits);
  std::string verdict(line::kSizeFits);
  verdict += SizeCatalogue[static_cast<std::size_t>(sizeIndex - 1)].Name;
  return verdict;
}

class Sizing : public Calculation<Sizing, SizingOutcome> {
 public:
  explicit Sizing(const SizingInputs& inputs) : Calculation(inputs.separators), inputs_(inputs) {}

 private:
  // Steps is private, and the base class can reach it only through this.
  friend Calculation;

  void Steps() {
    // Comes before any text is read, so a missing unit is reported ahead of an unreadable number.
    // The conversions below rely on it, too: FindUnit gives null for a unit that does not belong
    // to the quantity, and its result is dereferenced unchecked.
    if (const auto list = FirstMissingUnit(kUnitOrder, inputs_)) {
      return Refuse({MissingUnitMessage(*list), *list});
    }
    const auto textOf = [this](Edit edit) -> const std::string& { return inputs_.Text(edit); };
    if (const auto unread =
            ReadFigures(kInputFields, textOf, NumberSeparators(), outcome_.figures)) {
      return Refuse({message::NotANumber(NumberSeparators()), *unread});
    }
    const Figures typed = TypedFigures(outcome_.figures, inputs_.UnitOf(UnitList::PressureDrop));
    // No result line has been written yet, so a refusal up to this point leaves the result empty.
    if (const auto refusal = InputRefusal(typed, inputs_.mixedTemperature)) {
      return Refuse(*refusal);
    }

    // Each line is written as soon as its figure is known: a fault in the next figure leaves it.
    const Number heatLoad = Multiply(
        typed.heatLoad, FindUnit(Quantity::HeatLoad, inputs_.UnitOf(UnitList::HeatLoad))->factor);
    // Stored before the flow is worked out, so a fault there still leaves the converted load.
    // typed.heatLoad stays in the typed unit and must not be used for the flow.
    outcome_.figures.HeatLoad = heatLoad;
    const Number waterFlow =
        Keep(&SizingFigures::WaterFlow, WaterFlow(heatLoad, typed.temprHigh, typed.temprLow));
    Figure(line::kWaterFlow, waterFlow, line::kWaterFlowUnit);
    const Number mixing =
        Keep(&SizingFigures::MixingCoefficient, MixingCoefficient(typed, inputs_.mixedTemperature));
    Figure(line::kMixingCoefficient, mixing);

    // The converted pressures go into new locals because the design checks still need
    // typed.inPressure as it was typed.
    const Number inPressure =
        Keep(&SizingFigures::InPressure, Converted(typed.inPressure, UnitList::InPressure));
    const Number outPressure =
        Keep(&SizingFigures::OutPressure, Converted(typed.outPressure, UnitList::OutPressure));
    const Number head = Keep(&SizingFigures::AvailableHead, AvailableHead(inPressure, outPressure));
    Figure(line::kAvailableHead, head, line::kAvailableHeadUnit);
    // Compared after conversion, since the two pressures may be typed in different units. Equal
    // pressures are refused as well. Standing after the head line, this refusal leaves three lines
    // on show; standing before the nozzle, it keeps NozzleDiameter from being called without a
    // pressure difference.
    if (!Less(outPressure, inPressure)) return Refuse({message::kPressure, Edit::OutPressure});

    const Number throat =
        Keep(&SizingFigures::ThroatDiameter, ThroatDiameter(waterFlow, mixing, typed.pressureDrop));
    Figure(line::kThroat, throat, line::kDiameterUnit);
    const Number nozzle = Keep(&SizingFigures::NozzleDiameter, NozzleDiameter(waterFlow, head));
    Figure(line::kNozzle, nozzle, line::kDiameterUnit);

    // The blank lines count: five figures, these three lines and the verdict make the nine of
    // kResultLineCount, which the report copies by order.
    Line("");
    Line(line::kResultHeading);
    Line("");
    const std::int32_t sizeIndex = CountFittingSizes(throat);
    Line(Verdict(sizeIndex));
    outcome_.sizeIndex = sizeIndex;
    // With no fitting size there is no catalogue row to install; installed stays empty and the
    // design checks get a null pointer.
    if (sizeIndex > 0) outcome_.installed = Installed(sizeIndex, nozzle);

    // The inlet pressure goes in as typed, together with its unit, while head and resistance are
    // already in metres. The pointer to the installed elevator refers into outcome_.
    DesignVerdict design =
        CheckDesign({head, typed.pressureDrop, mixing, throat, nozzle, typed.inPressure,
                     inputs_.UnitOf(UnitList::InPressure), typed.temprHigh,
                     inputs_.mixedTemperature, outcome_.installed ? &*outcome_.installed : nullptr},
                    NumberSeparators());
    outcome_.requiredHead = design.requiredHead;
    outcome_.warnings = std::move(design.warnings);
  }

  // The chosen size with the computed nozzle as a drawing gives it, checked by the check
  // calculation itself at the sizing's own texts; nothing when even that nozzle is refused (a
  // computed nozzle below 0,05 mm, already a failed design check).
  std::optional<InstalledElevator> Installed(std::int32_t sizeIndex, Number nozzle) const {
    const TElevator& size = SizeCatalogue[static_cast<std::size_t>(sizeIndex - 1)];
    // The check reads this text back, so it works with the nozzle rounded to a tenth: 5.84 becomes
    // 5,8 under a decimal comma. Text and check must share the same separators.
    const std::string nozzleText = FormatTenths(nozzle, NumberSeparators());
    const CheckOutcome check = CheckInstalled(CheckOf(size, nozzleText));
    // Also guards the dereferences below. An incomplete check does not stop the sizing, which goes
    // on to its design checks without an installed elevator.
    if (!check.Complete()) return std::nullopt;
    const CheckFigures& figures = check.figures;
    InstalledElevator installed{size.Name,
                                size.Throat,
                                *figures.NozzleDiameter,
                                nozzleText,
                                *figures.WaterFlow,
                                *figures.MixingCoefficient,
                                figures.MixedTemperature,
                                figures.HeatOutput,
                                {}};
    installed.lines = {
        std::string(line::kInstallSize) + std::string(size.Name),
        FigureLine(line::kInstallThroat, size.Throat, line::kDiameterUnit, NumberSeparators()),
        Fill(line::kInstallNozzle, {nozzleText})};
    // The check's first line, the head, is the sizing's own.
    installed.lines.insert(installed.lines.end(), check.lines.begin() + 1, check.lines.end());
    return installed;
  }

  // Hands over the typed texts, not the converted figures, so units and separators have to travel
  // with them for the check to read the same values. The heat load is not passed on.
  CheckInputs CheckOf(const TElevator& size, const std::string& nozzleText) const {
    CheckInputs check;
    const auto copy = [&](CheckField to, Edit from) {
      check.texts[static_cast<std::size_t>(to)] = inputs_.Text(from);
    };
    copy(CheckField::InPressure, Edit::InPressure);
    copy(CheckField::OutPressure, Edit::OutPressure);
    copy(CheckField::TemprHigh, Edit::TemprHigh);
    copy(CheckField::TemprLow, Edit::TemprLow);
    copy(CheckField::PressureDrop, Edit::PressureDrop);
    check.texts[static_cast<std::size_t>(CheckField::Size)] = size.Name;
    check.texts[static_cast<std::size_t>(CheckField::Nozzle)] = nozzleText;
    check.units = inputs_.units;
    check.separators = inputs_.separators;
    check.mixedTemperature = inputs_.mixedTemperature;
    return check;
  }

  // Only for a unit the checks have found to be a pressure unit.
  Number Converted(Number typed, UnitList list) const {
    return InMetres(typed, inputs_.UnitOf(list));
  }

  // Held by reference: the inputs must outlive the run.
  const SizingInputs& inputs_;
};

// SizingState keeps what each run reached and leaves the rest as an earlier run left it.
constexpr std::array<std::pair<std::optional<Number> SizingFigures::*, Number SizingState::*>, 11>
    kStateFields{{
        {&SizingFigures::PressureDrop, &SizingState::PressureDrop},
        {&SizingFigures::HeatLoad, &SizingState::HeatLoad},
        {&SizingFigures::TemprHigh, &SizingState::TemprHigh},
        {&SizingFigures::TemprLow, &SizingState::TemprLow},
        {&SizingFigures::OutPressure, &SizingState::OutPressure},
        {&SizingFigures::InPressure, &SizingState::InPressure},
        {&SizingFigures::AvailableHead, &SizingState::AvailableHead},
        {&SizingFigures::WaterFlow, &SizingState::WaterFlow},
        {&SizingFigures::MixingCoefficient, &SizingState::MixingCoefficient},
        {&SizingFigures::ThroatDiameter, &SizingState::ThroatDiameter},
        {&SizingFigures::NozzleDiameter, &SizingState::NozzleDiameter},
    }};

// A run refused for its pressures, for example, replaces flow, mixing and head here but leaves the
// throat and nozzle of an earlier run.
void Remember(const SizingFigures& reached, SizingState& state) {
  for (const auto& [from, to] : kStateFields) {
    if (const std::optional<Number>& value = reached.*from) state.*to = *value;
  }
}

}  // namespace

SizingOutcome SizeElevator(const SizingInputs& inputs) { return Sizing(inputs).Run(); }

SizingOutcome RunSizing(SizingHost& host, SizingState& state) {
  host.ClearResult();
  // Set before the inputs are fetched, so an exception on the way leaves the state marked as
  // unfinished.
  state.SizeIndex = -1;
  SizingOutcome outcome = SizeElevator(host.Inputs());
  // State and lines are brought up to date before the switch, because ShowError blocks until the
  // user closes the box and a fault leaves by exception, without returning the outcome.
  Remember(outcome.figures, state);
  for (const std::string& line : outcome.lines) host.AppendResultLine(line);
  state.SizeIndex = outcome.sizeIndex;
  switch (outcome.stop) {
    case Stop::None:
      break;
    case Stop::Refusal:
      host.ShowError(outcome.stopMessage);
      break;
    case Stop::Fault:
      throw FloatingPointError(outcome.stopMessage);
  }
  return outcome;
}

}  // namespace sizing
