#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sizing {

// Every figure, factor and diameter of the sizing is an x87 extended number: the results the
// engineers compare against were computed with 64 mantissa bits, and a double would round
// differently.
using Number = long double;
static_assert(std::numeric_limits<Number>::digits == 64,
              "the sizing needs 80-bit extended precision");

// The user's regional number separators at the moment of a conversion, as Unicode code points.
// The window reads them from the system; the core never looks at any locale of its own.
struct Separators {
  char32_t decimal = U',';
  char32_t thousands = U' ';
};

// Reads a number typed by the user. Returns nothing when the text is not a number under the given
// separators. "Inf" and "Nan" in any letter case are numbers here (infinity and not-a-number); a
// value too large for Number becomes infinity and one too small becomes zero.
std::optional<Number> ParseNumber(std::string_view text, Separators separators);

// One code point in UTF-8, the encoding of every text of the sizing.
std::string EncodeUtf8(char32_t codePoint);

// Writes a number with exactly two decimals and the regional decimal separator, without grouping
// and never in exponent form. Halves are judged on the 19-digit decimal expansion and rounded away
// from zero; a result of zero carries no sign. Infinities are "+Inf"/"-Inf", not-a-number is "Nan".
std::string FormatFixed2(Number value, Separators separators);

}  // namespace sizing
