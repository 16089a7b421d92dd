/*
 * Runs one sizing from the typed inputs to an outcome of figures, result lines, warnings and an
 * elevator to install. SizeElevator wraps the inputs in a Sizing and runs it: units, texts and
 * ranges are checked first, then flow, mixing, head, throat and nozzle are worked in that order,
 * since later figures are fed by earlier ones. A refusal or fault on the way leaves what was
 * reached in the outcome. RunSizing hands that outcome to a host and a SizingState, and turns a
 * fault into an exception.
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
#include "sizing/elevator_to_install.h"
#include "sizing/messages.h"

namespace sizing {

namespace {

using namespace checked;

constexpr InputOrder kSizingOrder = ReadingOrder(Calculated::Sizing);

// The outcome's figures of the texts, as typed.
constexpr KeptTexts<SizingFigures, 6> kKeptTexts{{
    {InputName::PressureDrop, &SizingFigures::PressureDrop},
    {InputName::HeatLoad, &SizingFigures::HeatLoad},
    {InputName::TemprHigh, &SizingFigures::TemprHigh},
    {InputName::TemprLow, &SizingFigures::TemprLow},
    {InputName::OutPressure, &SizingFigures::OutPressure},
    {InputName::InPressure, &SizingFigures::InPressure},
}};

// The working figures of one run once every text has been read: the resistance in metres, as the
// calculation works it, the rest as typed.
struct Typed {
  Number pressureDropInMetres;
  Number heatLoad;
  Number temprHigh;
  Number temprLow;
  // Both pressures stay in their typed units, which may differ, until Steps brings them to metres
  // to take the head and compare them.
  Number outPressure;
  Number inPressure;
  Number mixedTemperature;
  Number mixingReserve;
};

using SizingRefusal = Refusal<RefusedInput>;

// Both ends are accepted: a reserve of exactly 1 or of exactly the largest passes. A reserve of 1
// leaves the design mixing coefficient as it is.
bool IsWrongMixingReserve(Number reserve) {
  return Less(reserve, 1) || Less(constant::kLargestMixingReserve, reserve);
}

// A wrong schedule is taken up where it starts, at the supply temperature.
std::optional<SizingRefusal> InputRefusal(const Typed& typed) {
  if (IsWrongSchedule(typed.temprHigh, typed.temprLow, typed.mixedTemperature)) {
    return SizingRefusal{message::kTemperatureSchedule, InputName::TemprHigh};
  }
  if (Less(typed.heatLoad, 0)) return SizingRefusal{message::kHeatLoad, InputName::HeatLoad};
  if (IsWrongResistance(typed.pressureDropInMetres)) {
    return SizingRefusal{message::kResistance, InputName::PressureDrop};
  }
  if (IsWrongMixingReserve(typed.mixingReserve)) {
    return SizingRefusal{message::kMixingReserve, InputName::MixingReserve};
  }
  return std::nullopt;
}

// 8.5 times the fourth root of flow² (1 + mixing)² / resistance.
Number ThroatDiameter(Number waterFlow, Number mixingCoefficient, Number pressureDrop) {
  // The fourth root is taken as two square roots. For a flow of 4, a mixing of 3 and a resistance
  // of 16, √(1/16) = 0.25, (3 + 1) · 4 · 0.25 = 4, and its root 2 times 8.5 gives 17. The
  // resistance is a divisor under a root, so it has to be above zero by now.
  const Number rootOfConductance = SquareRoot(Divide(1, pressureDrop));
  return Multiply(
      constant::kThroatCoefficient,
      SquareRoot(Multiply(Multiply(Add(mixingCoefficient, 1), waterFlow), rootOfConductance)));
}

std::string Verdict(std::int32_t fittingSizes) {
  const TElevator* const size = ChosenSize(fittingSizes);
  if (size == nullptr) return std::string(line::kNoSizeFits);
  return std::string(line::kSizeFits) + std::string(size->Name);
}

// One run over one set of inputs. Steps fills outcome_ as it goes and leaves early by returning
// Refuse, so figures and lines written before that stay.
class Sizing : public Calculation<Sizing, SizingOutcome> {
 public:
  explicit Sizing(const FigureInputs& inputs) : Calculation(inputs.separators), inputs_(inputs) {}

 private:
  friend Calculation;

  void Steps() {
    // Units come first because the conversions below take them from inputs_ without asking again
    // whether one was chosen.
    if (const auto list = FirstMissingUnit(kUnitRefusalOrder, inputs_)) {
      return Refuse({MissingUnitMessage(*list), *list});
    }
    if (const auto unread = KeepFigures(kSizingOrder, inputs_, kKeptTexts, outcome_.figures)) {
      return Refuse({message::NotANumber(NumberSeparators()), *unread});
    }
    const Typed typed = TypedFigures();
    if (const auto refusal = InputRefusal(typed)) return Refuse(*refusal);
    const OptionalFigure height = OptionalInput(inputs_, InputName::BuildingHeight);
    if (RefusedAsNoFigure(height, InputName::BuildingHeight)) return;

    // Each line is written as soon as its figure is known: a fault in the next figure leaves it.
    const Number heatLoad = Keep(&SizingFigures::HeatLoad,
                                 InGcalPerHour(typed.heatLoad, inputs_.UnitOf(UnitList::HeatLoad)));
    const Number waterFlow =
        Keep(&SizingFigures::WaterFlow, WaterFlow(heatLoad, typed.temprHigh, typed.temprLow));
    WriteFigureLine(line::kWaterFlow, waterFlow, line::kWaterFlowUnit);
    // The reserve enlarges the coefficient itself, and the enlarged one goes on to the throat and
    // the checks: a design mixing of 2 with a reserve of 1.15 gives 2.3.
    const Number mixing =
        Keep(&SizingFigures::MixingCoefficient,
             Multiply(typed.mixingReserve,
                      DesignMixing(typed.temprHigh, typed.temprLow, typed.mixedTemperature)));
    WriteMixingLine(mixing, typed.mixingReserve);

    const Number inPressure =
        Keep(&SizingFigures::InPressure, Converted(typed.inPressure, UnitList::InPressure));
    const Number outPressure =
        Keep(&SizingFigures::OutPressure, Converted(typed.outPressure, UnitList::OutPressure));
    const Number head = Keep(&SizingFigures::AvailableHead, AvailableHead(inPressure, outPressure));
    WriteFigureLine(line::kAvailableHead, head, line::kAvailableHeadUnit);
    // Equal pressures are refused too, such as 40 m against 40 m. The check needs the converted
    // figures, so flow, mixing and head already stand in the result when it refuses.
    if (!Less(outPressure, inPressure)) return Refuse({message::kPressure, InputName::OutPressure});

    const Number throat = Keep(&SizingFigures::ThroatDiameter,
                               ThroatDiameter(waterFlow, mixing, typed.pressureDropInMetres));
    WriteFigureLine(line::kThroat, throat, line::kDiameterUnit);
    const Number nozzle = Keep(&SizingFigures::NozzleDiameter, NozzleDiameter(waterFlow, head));
    WriteFigureLine(line::kNozzleDiameter, nozzle, line::kDiameterUnit);

    // The four lines from here follow five figure lines and make up the nine of kResultLineCount;
    // a line added or dropped has to be matched there.
    Line("");
    Line(line::kResultHeading);
    Line("");
    const std::int32_t fittingSizes = CountFittingSizes(throat);
    Line(Verdict(fittingSizes));
    outcome_.fittingSizes = fittingSizes;

    // The inlet pressure goes in as typed, next to its unit, while head and resistance are in
    // metres. Passing the converted pressure would no longer match that unit.
    DesignVerdict design =
        CheckDesign({head, typed.pressureDropInMetres, mixing, throat, nozzle, typed.inPressure,
                     inputs_.UnitOf(UnitList::InPressure), typed.temprHigh},
                    NumberSeparators());
    outcome_.requiredHead = design.requiredHead;
    outcome_.warnings = std::move(design.warnings);
    // The building's input after the design's own checks; the elevator to install's end them.
    DesignWarnings building(NumberSeparators());
    building.CheckBuildingInput(inPressure, outPressure, typed.temprHigh, height.figure);
    for (std::string& text : std::move(building).Texts())
      outcome_.warnings.push_back(std::move(text));
    Install(ChooseElevatorToInstall({waterFlow, mixing, head, design.requiredHead, throat,
                                     fittingSizes, typed.mixedTemperature},
                                    CheckInputs()));
  }

  // The elevator to install's checks follow the sizing's own.
  void Install(InstallChoice choice) {
    outcome_.candidates = std::move(choice.candidates);
    outcome_.toInstall = choice.toInstall;
    outcome_.orifice = std::move(choice.orifice);
    outcome_.verdictSizeLine = std::move(choice.verdictSizeLine);
    outcome_.installNote = std::move(choice.installNote);
    // Appended, not assigned: Steps has already put the design's and the building's warnings here,
    // so Install must run after them.
    outcome_.warnings.insert(outcome_.warnings.end(), choice.warnings.begin(),
                             choice.warnings.end());
  }

  // The sizing's own inputs for the check calculation of a size, which the choice gives with its
  // nozzle. The check is given no design load.
  FigureInputs CheckInputs() const {
    FigureInputs check = inputs_;
    check.given[static_cast<std::size_t>(InputName::HeatLoad)] = false;
    return check;
  }

  // A reserve above 1 is said with the coefficient it went into.
  void WriteMixingLine(Number mixing, Number reserve) {
    std::string text = FigureLine(line::kMixingCoefficient, mixing, {}, NumberSeparators());
    if (Less(1, reserve))
      text += Fill(line::kMixingReserve, {FormatFixed2(reserve, NumberSeparators())});
    Line(text);
  }

  // Only once every text read first has given its figure.
  Typed TypedFigures() const {
    const auto typed = [this](InputName input) { return *inputs_.Figure(input); };
    // The values follow the field order of Typed. All eight are Numbers, so a swapped pair would
    // compile and go unnoticed.
    return {
        ResistanceInMetres(typed(InputName::PressureDrop), inputs_.UnitOf(UnitList::PressureDrop)),
        typed(InputName::HeatLoad),
        typed(InputName::TemprHigh),
        typed(InputName::TemprLow),
        typed(InputName::OutPressure),
        typed(InputName::InPressure),
        typed(InputName::MixedTemperature),
        typed(InputName::MixingReserve)};
  }

  // Only for a unit the checks have found to be a pressure unit.
  Number Converted(Number typed, UnitList list) const {
    return InMetres(typed, inputs_.UnitOf(list));
  }

  // Held by reference, so the inputs have to outlive the run. SizeElevator builds and runs the
  // object in one expression, which covers a temporary argument too.
  const FigureInputs& inputs_;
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

// An empty figure is skipped. A run refused over its pressures thus renews flow, mixing and head
// but keeps the throat and nozzle of an earlier run.
void Remember(const SizingFigures& reached, SizingState& state) {
  for (const auto& [from, to] : kStateFields) {
    if (const std::optional<Number>& value = reached.*from) state.*to = *value;
  }
}

}  // namespace

SizingOutcome SizeElevator(const FigureInputs& inputs) { return Sizing(inputs).Run(); }

SizingOutcome SizeElevator(const CalculationInputs& inputs) {
  return SizeElevator(ReadInputs(inputs));
}

// SizeIndex becomes -1 before the inputs are read, so an exception while reading or sizing leaves
// it marking an unfinished run.
SizingOutcome RunSizing(SizingHost& host, SizingState& state) {
  host.ClearResult();
  state.SizeIndex = -1;
  SizingOutcome outcome = SizeElevator(host.Inputs());
  Remember(outcome.figures, state);
  // Lines go out before the stop is reported, since ShowError returns only once its box is closed
  // and a fault leaves by the throw below.
  for (const std::string& line : outcome.lines) host.AppendResultLine(line);
  state.SizeIndex = outcome.fittingSizes;
  switch (outcome.stop) {
    case Stop::None:
      break;
    case Stop::Refusal:
      host.ShowError(outcome.stopMessage);
      break;
    case Stop::Fault:
      // State and lines have been delivered by now; the caller gets the exception in place of the
      // outcome.
      throw FloatingPointError(outcome.stopMessage);
  }
  return outcome;
}

}  // namespace sizing
