#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sizing/number.h"

// The seven sizes of the regulating elevator and the rule that picks one for a computed throat.
namespace sizing {

struct TElevator {
  std::string_view Name;
  Number Throat;  // mm
};

// Strictly ascending by throat: the choice of a size depends on that order.
inline constexpr std::array<TElevator, 7> SizeCatalogue{{
    {"ЭН-00", 15.0_ext},
    {"ЭН-01", 20.0_ext},
    {"ЭН-02", 25.0_ext},
    {"ЭН-03", 30.0_ext},
    {"ЭН-04", 35.0_ext},
    {"ЭН-05", 47.0_ext},
    {"ЭН-06", 59.0_ext},
}};

constexpr bool StrictlyAscending() {
  for (std::size_t at = 1; at < SizeCatalogue.size(); ++at) {
    if (!(SizeCatalogue[at - 1].Throat < SizeCatalogue[at].Throat)) return false;
  }
  return true;
}
static_assert(StrictlyAscending(), "the choice of a size depends on the catalogue's order");

// The size rule: the number of catalogue rows whose throat does not exceed the computed one, so
// the largest of them is the size, and 0 means none fits. The unrounded diameter decides, so
// 14,996 mm (shown as 15,00) still fits no size.
std::int32_t CountFittingSizes(Number throatDiameter);

// The size a count of fitting sizes chooses, the last of them; nothing when none fits.
const TElevator* ChosenSize(std::int32_t fittingSizes);

// The row of the size with that name, exactly as the catalogue spells it; nothing for another.
const TElevator* FindSize(std::string_view name);

// The row of the size a table names: the catalogue's name in any letter case, with blanks, or in
// ASCII (EN-05) as a keyboard without Cyrillic types it; nothing for other texts.
const TElevator* SizeNamed(std::string_view text);

}  // namespace sizing
