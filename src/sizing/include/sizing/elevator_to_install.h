#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sizing/check_installed.h"
#include "sizing/number.h"
#include "sizing/sizing.h"

// The elevator to install for a complete sizing: the verdict names the largest size not above the
// computed throat, whatever it then mixes; the design closes only with a size that works, bored
// for the head its nozzle may take, and an orifice that burns the rest.
namespace sizing {

// The head the nozzle works on: the inlet's, up to twice the head the elevator needs.
Number NozzleHead(Number availableHead, Number requiredHead);

// The nozzle to bore for a computed one: cut down to a tenth, since a bored nozzle can be
// enlarged on site but never made smaller, and never below the smallest nozzle.
std::string NozzleToBore(Number nozzleDiameter, Separators separators);

// The orifice that burns the surplus head (m) of the network water (t/h), none when there is no
// surplus: one of 10·⁴√(G²/ΔH) mm cut down to a tenth, or n in series each burning ΔH/n where one
// would be narrower than 3 mm; where even three would be, three of 3 mm and the head they leave.
std::optional<Orifice> OrificeFor(Number waterFlow, Number surplusHead, Separators separators);

// What the sizing computed that the choice reads.
struct InstallDesign {
  Number waterFlow;  // t/h
  Number mixingCoefficient;
  Number availableHead;   // m
  Number requiredHead;    // m, at the design's mixing
  Number throatDiameter;  // mm
  std::int32_t fittingSizes;
  Number mixedTemperature;  // °C, the design's
};

struct InstallChoice {
  std::vector<InstalledElevator> candidates;
  std::optional<std::size_t> toInstall;
  std::optional<Orifice> orifice;
  // The failed checks of the elevator to install, then the advice when no size gives the design.
  std::vector<std::string> warnings;
  std::optional<std::string> verdictSizeLine;
  std::optional<std::string> installNote;
};

// The sizes around the computed throat, each with the nozzle to bore checked by the check
// calculation at the nozzle's head, and the first that passes, or else the one whose mixed water
// comes nearest the design's. `check` holds the sizing's shared inputs; nothing is chosen when
// there is nothing to mix, or when a figure of the choice is too large for the number type.
InstallChoice ChooseElevatorToInstall(const InstallDesign& design, const FigureInputs& check);

}  // namespace sizing
