#include "sizing/elevator_to_install.h"

#include <algorithm>
#include <span>
#include <utility>

#include "sizing/arithmetic.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/constants.h"
#include "sizing/design_checks.h"
#include "sizing/messages.h"

namespace sizing {

namespace {

using namespace checked;

// The decimal a bore's text reads as, so that the figures checked are those of the drawing.
Number ReadBore(const std::string& text, Separators separators) {
  return *ReadFigure(text, separators);
}

// 10·⁴√(G²/ΔH), taken as 10·√(G/√ΔH) like the nozzle, so that G² cannot overflow.
Number OrificeBore(Number waterFlow, Number head) {
  return Multiply(constant::kOrificeCoefficient, SquareRoot(Divide(waterFlow, SquareRoot(head))));
}

// The head an orifice of the given bore burns at the flow: G²·(10/d)⁴.
Number OrificeHead(Number waterFlow, Number bore) {
  const Number ratio = Divide(constant::kOrificeCoefficient, bore);
  const Number root = Multiply(waterFlow, Multiply(ratio, ratio));
  return Multiply(root, root);
}

std::vector<std::string> OrificeLines(const Orifice& orifice, Separators separators) {
  const std::string count = std::to_string(orifice.count);
  const std::string head = FormatFixed2(orifice.headEach, separators);
  std::vector<std::string> lines{Fill(orifice.count == 1 ? line::kOrifice : line::kOrificesInSeries,
                                      {count, orifice.boreText, head})};
  if (orifice.unburntHead) {
    lines.push_back(Fill(line::kUnburntHead, {FormatFixed2(*orifice.unburntHead, separators)}));
  }
  return lines;
}

// The verdict's size and the next larger one; ЭН-00 alone below its throat, ЭН-06 alone at or
// above its.
std::span<const TElevator> CandidateSizes(std::int32_t fittingSizes) {
  const auto fitting = static_cast<std::size_t>(fittingSizes);
  if (fitting == 0) return {SizeCatalogue.data(), 1};
  if (fitting == SizeCatalogue.size()) return {&SizeCatalogue.back(), 1};
  return {&SizeCatalogue[fitting - 1], 2};
}

class Chooser {
 public:
  Chooser(const InstallDesign& design, const FigureInputs& check)
      : design_(design), check_(check), separators_(check.separators) {}

  InstallChoice Choose() {
    const Number nozzleHead = NozzleHead(design_.availableHead, design_.requiredHead);
    choice_.orifice =
        OrificeFor(design_.waterFlow, Subtract(design_.availableHead, nozzleHead), separators_);
    const std::string nozzleText =
        NozzleToBore(NozzleDiameter(design_.waterFlow, nozzleHead), separators_);
    for (const TElevator& size : CandidateSizes(design_.fittingSizes)) {
      if (auto candidate = Candidate(size, nozzleText, nozzleHead)) {
        choice_.candidates.push_back(std::move(*candidate));
      }
    }
    if (choice_.candidates.empty()) return {};
    const std::size_t chosen = Chosen();
    choice_.toInstall = chosen;
    const InstalledElevator& installed = choice_.candidates[chosen];
    choice_.warnings = installed.warnings;
    if (!installed.Passes() && NeedsMixingPump()) {
      choice_.warnings.emplace_back(warning::kMixingPumpNeeded);
    }
    Notes(installed);
    return std::move(choice_);
  }

 private:
  // Nothing when the check refuses the nozzle to bore, which it cannot for one of 3 mm or more.
  std::optional<InstalledElevator> Candidate(const TElevator& size, const std::string& nozzleText,
                                             Number nozzleHead) const {
    FigureInputs inputs = check_;
    inputs.size = &size;
    inputs.figures[static_cast<std::size_t>(InputName::Nozzle)] =
        ReadFigure(nozzleText, separators_);
    inputs.given[static_cast<std::size_t>(InputName::Nozzle)] = true;
    inputs.nozzleHead = nozzleHead;
    const CheckOutcome check = CheckInstalled(inputs);
    if (!check.Complete()) return std::nullopt;
    const CheckFigures& figures = check.figures;
    InstalledElevator candidate{size.Name,
                                size.Throat,
                                *figures.NozzleDiameter,
                                nozzleText,
                                nozzleHead,
                                *figures.WaterFlow,
                                *figures.MixingCoefficient,
                                figures.MixedTemperature,
                                figures.HeatOutput,
                                *check.requiredHead,
                                {},
                                {},
                                {}};
    Judge(candidate);
    candidate.lines = {
        std::string(line::kInstallSize) + std::string(size.Name),
        FigureLine(line::kInstallThroat, size.Throat, line::kDiameterUnit, separators_),
        Fill(line::kInstallNozzle, {nozzleText})};
    if (choice_.orifice) {
      candidate.lines.insert(candidate.lines.end(), choice_.orifice->lines.begin(),
                             choice_.orifice->lines.end());
    }
    // The check's first line, the inlet's head, is the sizing's own.
    candidate.lines.insert(candidate.lines.end(), check.lines.begin() + 1, check.lines.end());
    candidate.lines.push_back(FigureLine(line::kInstallRequiredHead, candidate.requiredHead,
                                         line::kAvailableHeadUnit, separators_));
    return candidate;
  }

  // An inlet short of the head the design itself needs is said once, by the sizing's own check:
  // no size can make it up, and each would only say it again with its own figure.
  bool DesignHeadShort() const { return design_.availableHead < design_.requiredHead; }

  // The head at its own mixing, the mixing against the design both ways, and a mixing below 0.
  void Judge(InstalledElevator& candidate) const {
    DesignWarnings warnings(separators_);
    const auto fault = [&candidate](InstallFault kind) {
      if (!candidate.firstFault) candidate.firstFault = kind;
    };
    if (!DesignHeadShort() &&
        warnings.CheckSizeHead(candidate.size, candidate.nozzleHead, candidate.requiredHead)) {
      fault(InstallFault::HeadShort);
    }
    if (candidate.mixedTemperature) {
      const Mixing mixing =
          warnings.CheckMixesAsDesigned(candidate.size, candidate.throatDiameter,
                                        *candidate.mixedTemperature, design_.mixedTemperature);
      if (mixing != Mixing::AsDesigned) {
        fault(mixing == Mixing::Less ? InstallFault::MixesLess : InstallFault::MixesMore);
      }
    }
    if (warnings.CheckNegativeMixing(candidate.mixingCoefficient, candidate.nozzleDiameter,
                                     candidate.throatDiameter)) {
      fault(InstallFault::DoesNotMix);
    }
    candidate.warnings = std::move(warnings).Texts();
  }

  // The first that passes; when none does, the one whose mixed water is nearest the design's,
  // the first of equals, and one that does not mix only when no other mixes.
  std::size_t Chosen() const {
    const std::vector<InstalledElevator>& candidates = choice_.candidates;
    const auto passing = std::find_if(candidates.begin(), candidates.end(),
                                      [](const InstalledElevator& c) { return c.Passes(); });
    if (passing != candidates.end()) return static_cast<std::size_t>(passing - candidates.begin());
    std::size_t nearest = 0;
    for (std::size_t at = 1; at < candidates.size(); ++at) {
      if (Nearer(candidates[at], candidates[nearest])) nearest = at;
    }
    return nearest;
  }

  bool Nearer(const InstalledElevator& a, const InstalledElevator& b) const {
    if (!a.mixedTemperature) return false;
    if (!b.mixedTemperature) return true;
    return Abs(*a.mixedTemperature - design_.mixedTemperature) <
           Abs(*b.mixedTemperature - design_.mixedTemperature);
  }

  // No catalogue device passes the flow of a wider throat than the largest, and none works where
  // no size has the head it needs: the design then needs a mixing pump.
  bool NeedsMixingPump() const {
    const bool noneHasTheHead = std::all_of(
        choice_.candidates.begin(), choice_.candidates.end(),
        [](const InstalledElevator& c) { return c.firstFault == InstallFault::HeadShort; });
    return design_.throatDiameter > SizeCatalogue.back().Throat || noneHasTheHead;
  }

  // The verdict's size, when the verdict names one: then it is the first candidate.
  const InstalledElevator* VerdictSize() const {
    return design_.fittingSizes > 0 ? &choice_.candidates.front() : nullptr;
  }

  void Notes(const InstalledElevator& installed) {
    const InstalledElevator* const verdict = VerdictSize();
    const bool otherSize = verdict == nullptr || verdict->size != installed.size;
    if (!otherSize && !choice_.orifice) return;
    std::string note = Fill(line::kInstallNote, {installed.size, installed.nozzleText});
    if (const auto& orifice = choice_.orifice) {
      note += Fill(line::kInstallNoteOrifice, {std::to_string(orifice->count), orifice->boreText});
    }
    if (verdict != nullptr && otherSize) {
      note += Fill(line::kInstallNoteVerdictSize, {verdict->size, Reason(*verdict, true)});
      choice_.verdictSizeLine =
          Fill(line::kVerdictSizeFails, {verdict->size, Reason(*verdict, false)});
    }
    choice_.installNote = std::move(note);
  }

  // Why a size fails, by its first failed check: for the window's note, or for the page's and the
  // report's line.
  std::string Reason(const InstalledElevator& size, bool forNote) const {
    const auto text = [this](Number value) { return FormatFixed2(value, separators_); };
    switch (*size.firstFault) {
      case InstallFault::HeadShort:
        return Fill(forNote ? line::kNoteHeadShort : line::kVerdictSizeHeadShort,
                    {text(size.nozzleHead), text(size.requiredHead)});
      case InstallFault::MixesLess:
      case InstallFault::MixesMore: {
        const std::string_view pattern = !forNote ? line::kVerdictSizeMixes
                                         : size.firstFault == InstallFault::MixesLess
                                             ? line::kNoteMixesLess
                                             : line::kNoteMixesMore;
        return Fill(pattern, {text(*size.mixedTemperature), text(design_.mixedTemperature)});
      }
      case InstallFault::DoesNotMix:
        break;
    }
    return std::string(forNote ? line::kNoteDoesNotMix : line::kVerdictSizeDoesNotMix);
  }

  const InstallDesign& design_;
  const FigureInputs& check_;
  Separators separators_;
  InstallChoice choice_;
};

}  // namespace

Number NozzleHead(Number availableHead, Number requiredHead) {
  const Number cap = Multiply(constant::kNozzleHeadCap, requiredHead);
  return Less(cap, availableHead) ? cap : availableHead;
}

std::string NozzleToBore(Number nozzleDiameter, Separators separators) {
  return FormatTenthsDown(std::max(nozzleDiameter, constant::kSmallestNozzle), separators);
}

std::optional<Orifice> OrificeFor(Number waterFlow, Number surplusHead, Separators separators) {
  if (!Less(0, surplusHead)) return std::nullopt;
  Orifice orifice;
  for (int count = 1; count <= constant::kMostOrificesInSeries; ++count) {
    orifice.count = count;
    orifice.headEach = Divide(surplusHead, count);
    orifice.boreText = FormatTenthsDown(OrificeBore(waterFlow, orifice.headEach), separators);
    orifice.bore = ReadBore(orifice.boreText, separators);
    if (!Less(orifice.bore, constant::kSmallestOrifice)) break;
  }
  if (Less(orifice.bore, constant::kSmallestOrifice)) {
    orifice.boreText = FormatTenthsDown(constant::kSmallestOrifice, separators);
    orifice.bore = constant::kSmallestOrifice;
    orifice.headEach = OrificeHead(waterFlow, orifice.bore);
    orifice.unburntHead =
        Subtract(surplusHead, Multiply(constant::kMostOrificesInSeries, orifice.headEach));
  }
  orifice.lines = OrificeLines(orifice, separators);
  return orifice;
}

InstallChoice ChooseElevatorToInstall(const InstallDesign& design, const FigureInputs& check) {
  if (design.mixingCoefficient == 0) return {};
  try {
    return Chooser(design, check).Choose();
  } catch (const FloatingPointError&) {
    return {};
  }
}

}  // namespace sizing
