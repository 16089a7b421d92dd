#include "reference_numbers.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sizing_test {
namespace {

// 64 mantissa bits and 16 bits of sign and exponent; the rest of a long double is padding.
constexpr std::size_t kSignificantBytes = 10;

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

sizing::Number NearestExtended(std::string_view pointText) {
  const std::string text(pointText);
  return strtold_l(text.c_str(), nullptr, CLocale());
}

bool SameNumber(sizing::Number a, sizing::Number b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b);
  }
  return std::memcmp(&a, &b, kSignificantBytes) == 0;
}

}  // namespace sizing_test
