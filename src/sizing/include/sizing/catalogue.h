#pragma once

#include <array>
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

// The size rule: the number of catalogue rows whose throat does not exceed the computed one, so
// the largest of them is the size, and 0 means none fits. The unrounded diameter decides, so
// 14,996 mm (shown as 15,00) still fits no size.
std::int32_t CountFittingSizes(Number throatDiameter);

// The row of the size with that name, exactly as the catalogue spells it; nothing for another.
const TElevator* FindSize(std::string_view name);

}  // namespace sizing
