#pragma once

#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "sizing/extended.h"

// Where the hardware's long double is the x87 format the sizing computes with it; elsewhere, or
// when the build asks for it, with the same format in software.
#if defined(ELEVATOR_SOFT_EXTENDED) && ELEVATOR_SOFT_EXTENDED
#define SIZING_SOFT_EXTENDED 1
#elif LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define SIZING_SOFT_EXTENDED 0
#else
#define SIZING_SOFT_EXTENDED 1
#endif

namespace sizing {

// Every figure, factor and diameter of the sizing is an x87 extended number: the results the
// engineers compare against were computed with 64 mantissa bits, and a double would round
// differently. This type is the one place that says what that arithmetic is; every operation gives
// the x87's result bit for bit, whichever implementation the build chose.
class Number {
 public:
  constexpr Number() = default;

  // Integers are exact up to 64 bits, so 0, 1 and 95 need no decimal text.
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) constexpr Number(
      Integer value)  // NOLINT(google-explicit-constructor): figures mix with integers
      : Number(FromInteger(value)) {}

  // The value of a decimal text, rounded once; made at compile time for the constants.
  static consteval Number Decimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    return FromBits(extended::FromDecimal(text, negative).value());
  }

  static constexpr Number FromBits(extended::Bits bits) {
#if SIZING_SOFT_EXTENDED
    Number number;
    number.bits_ = bits;
    return number;
#else
    if (std::is_constant_evaluated()) return Number(ValueOf(bits));
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, sizeof bits.significand);
    std::memcpy(bytes + sizeof bits.significand, &bits.signExponent, sizeof bits.signExponent);
    long double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return Number(value);
#endif
  }

  extended::Bits Bits() const {
#if SIZING_SOFT_EXTENDED
    return bits_;
#else
    unsigned char bytes[sizeof value_];
    std::memcpy(bytes, &value_, sizeof value_);
    extended::Bits bits;
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    std::memcpy(&bits.signExponent, bytes + sizeof bits.significand, sizeof bits.signExponent);
    return bits;
#endif
  }

#if !SIZING_SOFT_EXTENDED
  // The hardware's own form, for the conversions its library does exactly and fast.
  static constexpr Number FromLongDouble(long double value) { return Number(value); }
  constexpr long double AsLongDouble() const { return value_; }
#endif

  // Every double is an extended number exactly.
  static Number FromDouble(double value);

  // The nearest double, for a workbook cell or a list box.
  explicit operator double() const;

#if SIZING_SOFT_EXTENDED
  friend constexpr Number operator+(Number a, Number b) {
    return Soft(extended::Add(a.bits_, b.bits_));
  }
  friend constexpr Number operator-(Number a, Number b) {
    return Soft(extended::Subtract(a.bits_, b.bits_));
  }
  friend constexpr Number operator*(Number a, Number b) {
    return Soft(extended::Multiply(a.bits_, b.bits_));
  }
  friend constexpr Number operator/(Number a, Number b) {
    return Soft(extended::Divide(a.bits_, b.bits_));
  }
  friend constexpr Number operator-(Number a) { return Soft(extended::Negate(a.bits_)); }
  friend constexpr std::partial_ordering operator<=>(Number a, Number b) {
    return extended::Compare(a.bits_, b.bits_);
  }
  friend constexpr bool operator==(Number a, Number b) { return (a <=> b) == 0; }
  friend constexpr Number Sqrt(Number a) { return Soft(extended::SquareRoot(a.bits_)); }
  friend constexpr Number Abs(Number a) { return Soft(extended::Abs(a.bits_)); }
  friend constexpr bool IsNaN(Number a) { return extended::IsNaN(a.bits_); }
  friend constexpr bool IsInf(Number a) { return extended::IsInf(a.bits_); }
#else
  friend constexpr Number operator+(Number a, Number b) { return Number(a.value_ + b.value_); }
  friend constexpr Number operator-(Number a, Number b) { return Number(a.value_ - b.value_); }
  friend constexpr Number operator*(Number a, Number b) { return Number(a.value_ * b.value_); }
  friend constexpr Number operator/(Number a, Number b) { return Number(a.value_ / b.value_); }
  friend constexpr Number operator-(Number a) { return Number(-a.value_); }
  friend constexpr std::partial_ordering operator<=>(Number a, Number b) {
    return a.value_ <=> b.value_;
  }
  friend constexpr bool operator==(Number a, Number b) { return a.value_ == b.value_; }
  friend Number Sqrt(Number a);
  friend constexpr Number Abs(Number a) { return Number(__builtin_fabsl(a.value_)); }
  friend constexpr bool IsNaN(Number a) { return a.value_ != a.value_; }
  friend constexpr bool IsInf(Number a) {
    return a.value_ == std::numeric_limits<long double>::infinity() ||
           a.value_ == -std::numeric_limits<long double>::infinity();
  }
#endif
  friend constexpr bool IsFinite(Number a) { return !IsNaN(a) && !IsInf(a); }

 private:
  template <std::integral Integer>
  static constexpr Number FromInteger(Integer value) {
    const bool negative = value < 0;
    // Unsigned arithmetic, so that the most negative value has a magnitude too.
    const auto wide = static_cast<std::uint64_t>(value);
    const std::uint64_t magnitude = negative ? ~wide + 1 : wide;
#if SIZING_SOFT_EXTENDED
    return Soft(extended::FromInteger(magnitude, negative));
#else
    const auto extendedMagnitude = static_cast<long double>(magnitude);
    return Number(negative ? -extendedMagnitude : extendedMagnitude);
#endif
  }

#if SIZING_SOFT_EXTENDED
  static constexpr Number Soft(extended::Bits bits) { return FromBits(bits); }

  extended::Bits bits_;
#else
  static_assert(std::numeric_limits<long double>::digits == 64,
                "the hardware number needs the x87's 80-bit extended long double");

  constexpr explicit Number(long double value) : value_(value) {}

  // The value of the bits by exact arithmetic, where a compile-time constant cannot copy bytes.
  static constexpr long double ValueOf(extended::Bits bits) {
    using Limits = std::numeric_limits<long double>;
    const bool negative = extended::IsNegative(bits);
    if (extended::IsNaN(bits)) return Limits::quiet_NaN();
    long double magnitude = Limits::infinity();
    if (!extended::IsInf(bits)) {
      magnitude = static_cast<long double>(bits.significand);
      // Scaling by powers of two is exact down to the subnormals of a correctly rounded value.
      constexpr auto kStep = static_cast<long double>(std::uint64_t{1} << 32);
      int exponent = std::max(extended::ExponentField(bits), 1) - extended::kScale;
      for (; exponent >= 32; exponent -= 32) magnitude *= kStep;
      for (; exponent <= -32; exponent += 32) magnitude /= kStep;
      magnitude = exponent >= 0
                      ? magnitude * static_cast<long double>(std::uint64_t{1} << exponent)
                      : magnitude / static_cast<long double>(std::uint64_t{1} << -exponent);
    }
    return negative ? -magnitude : magnitude;
  }

  long double value_ = 0;
#endif
};

inline namespace literals {

// 8.5_ext: the extended number nearest to the decimal as written, made at compile time.
consteval Number operator""_ext(const char* text) { return Number::Decimal(text); }

}  // namespace literals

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

// A figure typed by the user, the one reading every front end and calculation uses: ParseNumber's,
// with infinity and not-a-number refused like any other text that is no figure, since no real
// substation has them and letting them through would report results for an infinite load or
// nozzle. ParseNumber alone is the grammar, for its own tests.
std::optional<Number> ReadFigure(std::string_view text, Separators separators);

// One code point in UTF-8, the encoding of every text of the sizing.
std::string EncodeUtf8(char32_t codePoint);

// Writes a number with exactly two decimals and the regional decimal separator, without grouping
// and never in exponent form. Halves are judged on the 19-digit decimal expansion and rounded away
// from zero; a result of zero carries no sign. Infinities are "+Inf"/"-Inf", not-a-number is "Nan".
std::string FormatFixed2(Number value, Separators separators);

// Writes a finite number of at least 0 rounded to one decimal, the way a drawing gives a diameter
// to bore: to the nearest tenth, and upward from a decimal half, where the half is the number
// nearest to it, so that a figure that reads as 18.45 gives 18.5 and one an ulp below it 18.4.
std::string FormatTenths(Number value, Separators separators);

// Writes a finite number of at least 0 cut down to one decimal, the way a bore is given that can
// be enlarged on site but never made smaller. Judged on the 19-digit decimal expansion like
// FormatFixed2, so that a figure that reads as a tenth stays on it: 18.5 gives 18.5, 18.49 18.4.
std::string FormatTenthsDown(Number value, Separators separators);

}  // namespace sizing

template <>
struct std::numeric_limits<sizing::Number> {
  static constexpr bool is_specialized = true;
  static constexpr int digits = 64;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr sizing::Number infinity() {
    return sizing::Number::FromBits(sizing::extended::Infinity(false));
  }
  static constexpr sizing::Number quiet_NaN() {
    return sizing::Number::FromBits(sizing::extended::DefaultNaN());
  }
  static constexpr sizing::Number max() {
    return sizing::Number::FromBits(sizing::extended::Largest());
  }
  static constexpr sizing::Number lowest() { return -max(); }
  static constexpr sizing::Number denorm_min() { return sizing::Number::FromBits({1, 0}); }
};
