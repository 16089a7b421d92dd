/*
 * Looks up elevator sizes in SizeCatalogue, by throat diameter or by name. CountFittingSizes gives
 * a count that ChosenSize turns into an entry; the pointers returned point into the catalogue
 * itself, and null means no size.
 */
#include "sizing/catalogue.h"

#include <algorithm>

#include <string>

#include "sizing/arithmetic.h"
#include "sizing/folding.h"

namespace sizing {

std::int32_t CountFittingSizes(Number throatDiameter) {
  std::int32_t fitting = 0;
  for (const TElevator& size : SizeCatalogue) {
    // Stopping here relies on throats in ascending order. With throats 15, 20 and 25, a diameter
    // of 22 counts 2, and exactly 20 also counts 2.
    if (checked::Less(throatDiameter, size.Throat)) break;
    ++fitting;
  }
  return fitting;
}

const TElevator* ChosenSize(std::int32_t fittingSizes) {
  if (fittingSizes <= 0) return nullptr;
  return &SizeCatalogue[static_cast<std::size_t>(fittingSizes - 1)];
}

const TElevator* FindSize(std::string_view name) {
  const auto found = std::find_if(SizeCatalogue.begin(), SizeCatalogue.end(),
                                  [name](const TElevator& size) { return size.Name == name; });
  return found == SizeCatalogue.end() ? nullptr : &*found;
}

namespace {

// The ASCII spelling of the sizes' names, with the Latin "en" for ЭН.
constexpr std::string_view kAsciiSizePrefix = "en";

}  // namespace

const TElevator* SizeNamed(std::string_view text) {
  const std::string folded = FoldedUnit(text);
  for (const TElevator& size : SizeCatalogue) {
    // Keeps the hyphen, so a name ending in "-3" also matches "en-3".
    const std::string_view number = size.Name.substr(size.Name.find('-'));
    if (folded == FoldedUnit(size.Name) ||
        folded == std::string(kAsciiSizePrefix) + std::string(number)) {
      return &size;
    }
  }
  return nullptr;
}

}  // namespace sizing
