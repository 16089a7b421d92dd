#include "sizing/number.h"

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "sizing/ascii.h"

namespace sizing {
namespace {

constexpr std::size_t kMaxTextLength = 255;  // code points, after trimming
constexpr int kSignificantDigits = 19;       // the digits on which a half is judged
constexpr int kDecimals = 2;

// Regional settings often give a no-break or thin space as the group separator, while users type an
// ordinary one; treating them alike refuses what a user would read as a grouped number.
char32_t AsTyped(char32_t separator) {
  switch (separator) {
    case U'\u00A0':
    case U'\u2002':
    case U'\u2003':
    case U'\u2009':
    case U'\u202F':
      return U' ';
    default:
      return separator;
  }
}

}  // namespace

#if SIZING_SOFT_EXTENDED

Number Number::FromDouble(double value) {
  if (std::isnan(value)) return std::numeric_limits<Number>::quiet_NaN();
  if (std::isinf(value))
    return value < 0 ? -std::numeric_limits<Number>::infinity()
                     : std::numeric_limits<Number>::infinity();
  constexpr int kDoubleBits = 53;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kDoubleBits));
  return FromBits(
      extended::RoundPack(std::signbit(value), significand, exponent - kDoubleBits, false));
}

Number::operator double() const {
  if (IsNaN(*this)) return std::numeric_limits<double>::quiet_NaN();
  const double sign = extended::IsNegative(bits_) ? -1 : 1;
  if (IsInf(*this)) return sign * std::numeric_limits<double>::infinity();
  const extended::DoubleParts parts = extended::RoundToDouble(bits_);
  return sign * std::ldexp(static_cast<double>(parts.significand), parts.exponent);
}

#else

Number Number::FromDouble(double value) { return Number(static_cast<long double>(value)); }

Number::operator double() const { return static_cast<double>(value_); }

Number Sqrt(Number a) { return Number(std::sqrt(a.value_)); }

#endif

std::string EncodeUtf8(char32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

namespace {

std::size_t CodePointCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string_view TrimControlAndBlank(std::string_view text) {
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && ascii::IsDigit(text[at])) ++at;
  return at;
}

// digits [. digits] [e [sign] digits], with at least one digit in the mantissa and in the exponent.
bool IsDecimalNumeral(std::string_view text) {
  std::size_t at = SkipDigits(text, 0);
  bool hasDigits = at > 0;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, at + 1);
    hasDigits = hasDigits || fractionEnd > at + 1;
    at = fractionEnd;
  }
  if (!hasDigits) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentEnd = SkipDigits(text, at);
    if (exponentEnd == at) return false;
    at = exponentEnd;
  }
  return at == text.size();
}

#if SIZING_SOFT_EXTENDED

std::optional<Number> ConvertDecimal(std::string_view numeral) {
  const std::optional<extended::Bits> bits = extended::FromDecimal(numeral, false);
  if (!bits) return std::nullopt;
  return Number::FromBits(*bits);
}

#else

// from_chars reports overflow and underflow alike and leaves its output untouched; the C library's
// conversion under the neutral locale gives infinity for the one and the gradual underflow (a
// subnormal, or zero) for the other, both correctly rounded. Making the "C" locale fails only when
// memory runs out; the next reading tries again.
long double ConvertOutOfRange(const std::string& numeral) {
  static const locale_t neutral = [] {
    const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (made == locale_t{}) throw std::system_error(errno, std::generic_category(), "newlocale");
    return made;
  }();
  return strtold_l(numeral.c_str(), nullptr, neutral);
}

// The x87 library's own conversion: exact, and faster than the software one.
std::optional<Number> ConvertDecimal(std::string_view numeral) {
  long double value = 0;
  const auto [end, error] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), value);
  if (error == std::errc::result_out_of_range) value = ConvertOutOfRange(std::string(numeral));
  return Number::FromLongDouble(value);
}

#endif

std::optional<Number> ConvertNumeral(std::string_view unsignedText) {
  if (ascii::EqualIgnoringCase(unsignedText, "inf")) return std::numeric_limits<Number>::infinity();
  if (ascii::EqualIgnoringCase(unsignedText, "nan"))
    return std::numeric_limits<Number>::quiet_NaN();
  if (!IsDecimalNumeral(unsignedText)) return std::nullopt;

  return ConvertDecimal(unsignedText);
}

}  // namespace

std::optional<Number> ParseNumber(std::string_view text, Separators separators) {
  if (text.find(EncodeUtf8(AsTyped(separators.thousands))) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string decimal = EncodeUtf8(AsTyped(separators.decimal));
  if (decimal != "." && text.find('.') != std::string_view::npos) return std::nullopt;

  std::string pointed(text);
  if (const auto at = text.find(decimal); at != std::string_view::npos) {
    pointed = std::string(text.substr(0, at)) + '.' + std::string(text.substr(at + decimal.size()));
  }
  std::string_view numeral = TrimControlAndBlank(pointed);
  if (CodePointCount(numeral) > kMaxTextLength) return std::nullopt;

  const bool negative = !numeral.empty() && numeral.front() == '-';
  if (!numeral.empty() && (numeral.front() == '-' || numeral.front() == '+')) {
    numeral.remove_prefix(1);
  }
  const std::optional<Number> magnitude = ConvertNumeral(numeral);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

std::optional<Number> ReadFigure(std::string_view text, Separators separators) {
  const std::optional<Number> value = ParseNumber(text, separators);
  if (!value || !IsFinite(*value)) return std::nullopt;
  return value;
}

namespace {

// Adds one unit in the last place of a string of decimal digits.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The magnitude's first 19 significant digits, correctly rounded, and the decimal exponent of the
// first.
struct Scientific {
  std::string significand;
  int exponent = 0;
};

#if SIZING_SOFT_EXTENDED

Scientific ScientificOf(Number magnitude) {
  static_assert(extended::kDecimalDigits == kSignificantDigits);
  const extended::DecimalDigits decimal = extended::ScientificDigits(magnitude.Bits());
  std::string digits = std::to_string(decimal.digits);
  digits.insert(0, static_cast<std::size_t>(kSignificantDigits) - digits.size(), '0');
  return {digits, decimal.exponent};
}

#else

Scientific ScientificOf(Number magnitude) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude.AsLongDouble(),
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t exponentMark = scientific.find('e');
  std::string significand(scientific.substr(0, exponentMark));
  significand.erase(1, 1);  // the point after the first digit
  const char* exponentStart = scientific.data() + exponentMark + 1;
  if (*exponentStart == '+') ++exponentStart;  // from_chars takes no plus sign
  int exponent = 0;
  std::from_chars(exponentStart, result.ptr, exponent);
  return {significand, exponent};
}

#endif

// The magnitude times 10^decimals cut to an integer on its 19 significant digits, as digits, and
// the first digit cut off ('0' when none is).
struct ScaledDigits {
  std::string integer;
  char next = '0';
};

ScaledDigits Scaled(Number magnitude, int decimals) {
  const auto [significand, exponent] = ScientificOf(magnitude);
  const int integerDigits =
      exponent + 1 + decimals;  // digits of the scaled magnitude before its point
  if (integerDigits >= kSignificantDigits) {
    return {significand +
            std::string(static_cast<std::size_t>(integerDigits - kSignificantDigits), '0')};
  }
  if (integerDigits < 0) return {"0"};
  return {integerDigits == 0 ? "0" : significand.substr(0, integerDigits),
          significand[static_cast<std::size_t>(integerDigits)]};
}

// The magnitude times 100, rounded half away from zero on its 19 significant digits, as digits.
std::string HundredthsOf(Number magnitude) {
  ScaledDigits hundredths = Scaled(magnitude, kDecimals);
  if (hundredths.next >= '5') IncrementDigits(hundredths.integer);
  return hundredths.integer;
}

// The magnitude times 10, rounded to the nearest integer with the number nearest to a decimal half
// rounded up: the value that reads as 18.45 gives 185, its neighbours an ulp away 184 and 185.
std::string TenthsOf(Number magnitude) {
  ScaledDigits tenths = Scaled(magnitude, 1);
  if (tenths.integer.size() >= kSignificantDigits) return tenths.integer;
  const std::optional<Number> half = ParseNumber(tenths.integer + "5e-2", {U'.', U' '});
  if (magnitude >= *half) IncrementDigits(tenths.integer);
  return tenths.integer;
}

// Digits of a value scaled by 10^decimals, written with the decimal separator before the last
// decimals of them.
std::string Fixed(std::string digits, std::size_t decimals, bool negative, Separators separators) {
  const bool isZero = digits.find_first_not_of('0') == std::string::npos;
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string text = negative && !isZero ? "-" : "";
  text.append(digits, 0, digits.size() - decimals);
  text += EncodeUtf8(separators.decimal);
  text.append(digits, digits.size() - decimals);
  return text;
}

}  // namespace

std::string FormatFixed2(Number value, Separators separators) {
  if (IsNaN(value)) return "Nan";
  if (IsInf(value)) return value < 0 ? "-Inf" : "+Inf";
  return Fixed(HundredthsOf(Abs(value)), static_cast<std::size_t>(kDecimals), value < 0,
               separators);
}

std::string FormatTenths(Number value, Separators separators) {
  return Fixed(TenthsOf(value), 1, false, separators);
}

std::string FormatTenthsDown(Number value, Separators separators) {
  return Fixed(Scaled(value, 1).integer, 1, false, separators);
}

}  // namespace sizing
