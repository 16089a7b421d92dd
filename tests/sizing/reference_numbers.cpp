/*
 * Turns decimal text into extended-precision reference values and compares numbers by their bits,
 * so zero and negative zero count as different.
 */
#include "reference_numbers.h"

#include <locale.h>

#include <cstdlib>
#include <string>

#include "x87.h"

namespace sizing_test {
namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

sizing::Number NearestExtended(std::string_view pointText) {
  // strtold_l needs a terminated string, which a view need not be.
  const std::string text(pointText);
  return x87::ToNumber(strtold_l(text.c_str(), nullptr, CLocale()));
}

bool SameNumber(sizing::Number a, sizing::Number b) {
  if (IsNaN(a) || IsNaN(b)) {
    return IsNaN(a) && IsNaN(b);
  }
  return a.Bits() == b.Bits();
}

}  // namespace sizing_test
