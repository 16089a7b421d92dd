/*
 * Searches the elevator table by throat or by exact name.
 */
#include "sizing/catalogue.h"

#include <algorithm>

#include "sizing/arithmetic.h"

namespace sizing {

std::int32_t CountFittingSizes(Number throatDiameter) {
  std::int32_t fitting = 0;
  for (const TElevator& size : SizeCatalogue) {
    // Stopping at the first wider size relies on throats rising through the table; an equal throat
    // still fits.
    if (checked::Less(throatDiameter, size.Throat)) break;
    ++fitting;
  }
  return fitting;
}

const TElevator* FindSize(std::string_view name) {
  const auto found = std::find_if(SizeCatalogue.begin(), SizeCatalogue.end(),
                                  [name](const TElevator& size) { return size.Name == name; });
  return found == SizeCatalogue.end() ? nullptr : &*found;
}

}  // namespace sizing
