#pragma once

#include <string_view>

#include "sizing/number.h"
#include "x87.h"

namespace sizing_test {

// The C library's correctly rounded reading of a point-separated decimal under the "C" locale,
// whatever locale the process has switched to: the nearest extended value, infinity when too large,
// the gradual underflow when too small.
sizing::Number NearestExtended(std::string_view pointText);

// Bit-for-bit equality of the 80 significant bits; every not-a-number counts as equal to every
// other, since a quiet NaN's payload carries no meaning here.
bool SameNumber(sizing::Number a, sizing::Number b);

}  // namespace sizing_test
