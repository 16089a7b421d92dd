// Both conversions against independent references on large generated sets, bit for bit. The seeds
// are fixed so a failure names a text or value that can be replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reference_numbers.h"
#include "regional_settings.h"
#include "sizing/number.h"
#include "x87.h"

namespace {

using sizing::Number;
using sizing_test::kCommaSpace;
using sizing_test::NearestExtended;
using sizing_test::SameNumber;

constexpr int kReportedMismatches = 10;

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : engine_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool OneIn(int n) { return Between(1, n) == 1; }
  std::uint64_t Bits() { return engine_(); }

  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
      digits += static_cast<char>('0' + Between(0, 9));
    }
    return digits;
  }

 private:
  std::mt19937_64 engine_;
};

std::string Describe(Number value) {
  std::ostringstream text;
  text << std::setprecision(21) << x87::FromNumber(value);
  return text.str();
}

struct DecimalText {
  std::string comma;  // as the user types it under a comma locale
  std::string point;  // the same number for the C library
};

int MantissaLength(Generator& generator) {
  return generator.OneIn(10) ? generator.Between(0, 100) : generator.Between(0, 22);
}

std::string Exponent(Generator& generator) {
  int value = 0;
  switch (generator.Between(0, 3)) {
    case 0:
      value = generator.Between(-30, 30);
      break;
    case 1:
      value = generator.Between(-5000, 5000);
      break;
    case 2:  // around the largest finite value
      value = generator.Between(4900, 4960);
      break;
    default:  // around the smallest normal and the subnormals
      value = generator.Between(-4980, -4900);
      break;
  }
  const char sign = value < 0 ? '-' : (generator.OneIn(2) ? '+' : '\0');
  std::string text(1, generator.OneIn(2) ? 'e' : 'E');
  if (sign != '\0') {
    text += sign;
  }
  return text + std::string(generator.OneIn(8) ? generator.Between(1, 5) : 0, '0') +
         std::to_string(std::abs(value));
}

DecimalText RandomDecimal(Generator& generator) {
  static constexpr std::string_view kSigns[] = {"", "+", "-"};
  const std::string sign(kSigns[generator.Between(0, 2)]);
  std::string integer = generator.Digits(MantissaLength(generator));
  const bool hasSeparator = integer.empty() || generator.OneIn(2);
  std::string fraction = hasSeparator ? generator.Digits(MantissaLength(generator)) : "";
  if (integer.empty() && fraction.empty()) {
    fraction = generator.Digits(1);
  }
  const std::string exponent = generator.OneIn(2) ? Exponent(generator) : "";
  const std::string comma = hasSeparator ? "," : "";
  const std::string point = hasSeparator ? "." : "";
  return {sign + integer + comma + fraction + exponent,
          sign + integer + point + fraction + exponent};
}

TEST(ParseNumberAgainstCLibrary, AgreesBitForBitOnGeneratedTexts) {
  constexpr int kCases = 100000;
  Generator generator(20261215);
  int mismatches = 0;
  for (int i = 0; i < kCases; ++i) {
    const DecimalText text = RandomDecimal(generator);
    // Too small a value becomes what the library's gradual underflow makes of it: a subnormal or
    // zero, correctly rounded; too large a value becomes infinity.
    const Number expected = NearestExtended(text.point);
    const std::optional<Number> value = sizing::ParseNumber(text.comma, kCommaSpace);
    if (!value.has_value() || !SameNumber(*value, expected)) {
      if (++mismatches <= kReportedMismatches) {
        ADD_FAILURE() << "text " << text.comma << ": expected " << Describe(expected) << ", got "
                      << (value.has_value() ? Describe(*value) : "no number");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Non-negative integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint64_t value) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
      value /= kBase;
    } while (value != 0);
  }

  // Multiplies by factor^count, factor^step at a time to keep the products within 64 bits.
  void MultiplyByPower(std::uint32_t factor, int count) {
    const int step = factor == 2 ? 29 : 12;  // 2^29 and 5^12 stay below 2^32
    while (count > 0) {
      const int now = std::min(count, step);
      std::uint64_t multiplier = 1;
      for (int i = 0; i < now; ++i) {
        multiplier *= factor;
      }
      MultiplyBy(multiplier);
      count -= now;
    }
  }

  std::string Digits() const {
    std::string digits = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      digits += std::string(9 - part.size(), '0') + part;
    }
    return digits;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;

  void MultiplyBy(std::uint64_t multiplier) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = limb * multiplier + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  std::vector<std::uint32_t> limbs_;
};

// A decimal significand and where its point stands: the value is 0.digits x 10^pointPosition.
struct Decimal {
  std::string digits;
  int pointPosition;
};

// Every binary fraction has a finite decimal expansion: mantissa x 2^e is mantissa x 5^-e / 10^-e.
Decimal ExactExpansion(long double magnitude) {
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int binaryExponent = exponent - 64;
  BigDecimal significand(mantissa);
  if (binaryExponent >= 0) {
    significand.MultiplyByPower(2, binaryExponent);
    const std::string digits = significand.Digits();
    return {digits, static_cast<int>(digits.size())};
  }
  significand.MultiplyByPower(5, -binaryExponent);
  const std::string digits = significand.Digits();
  return {digits, static_cast<int>(digits.size()) + binaryExponent};
}

// Adds one unit in the last digit; a carry out of the first digit moves the point.
void IncrementLastDigit(Decimal& decimal) {
  std::string& digits = decimal.digits;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
  ++decimal.pointPosition;
}

constexpr std::size_t kSignificantDigits = 19;

// Correct rounding to 19 significant digits; nothing for an exact tie, where the rule for the half
// is not settled.
std::optional<Decimal> RoundToSignificantDigits(Decimal exact) {
  if (exact.digits.size() <= kSignificantDigits) {
    return exact;
  }
  const std::string rest = exact.digits.substr(kSignificantDigits);
  exact.digits.resize(kSignificantDigits);
  const bool moreThanHalf =
      rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
  if (rest[0] == '5' && !moreThanHalf) {
    return std::nullopt;
  }
  if (moreThanHalf) {
    IncrementLastDigit(exact);
  }
  return exact;
}

// The fixed-point text of a rounded decimal with two decimals, half away from zero.
std::string FixedTwoDecimals(bool negative, const Decimal& rounded) {
  constexpr int kDecimals = 3;  // two to keep and one that decides
  const int leadingZeros = std::max(0, -rounded.pointPosition);
  std::string digits = std::string(leadingZeros, '0') + rounded.digits;
  const int integerDigits = std::max(0, rounded.pointPosition);
  const std::size_t wanted = static_cast<std::size_t>(integerDigits + kDecimals);
  digits.resize(std::max(digits.size(), wanted), '0');
  digits.resize(wanted);
  const bool roundUp = digits.back() >= '5';
  digits.pop_back();
  Decimal kept{"0" + digits, integerDigits + 1};
  if (roundUp) {
    IncrementLastDigit(kept);
  }
  std::string integer = kept.digits.substr(0, kept.digits.size() - 2);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  const std::string decimals = kept.digits.substr(kept.digits.size() - 2);
  const bool zero = integer == "0" && decimals == "00";
  return (negative && !zero ? "-" : "") + integer + "," + decimals;
}

std::optional<std::string> ReferenceFixed2(Number value) {
  const bool negative = std::signbit(x87::FromNumber(value));
  const long double magnitude = std::fabs(x87::FromNumber(value));
  if (magnitude == 0) {
    return "0,00";
  }
  const std::optional<Decimal> rounded = RoundToSignificantDigits(ExactExpansion(magnitude));
  if (!rounded.has_value()) {
    return std::nullopt;
  }
  return FixedTwoDecimals(negative, *rounded);
}

// Values as the sizing meets them: typed-looking decimals whose third decimal is often a 5.
Number TypedLookingValue(Generator& generator) {
  const std::string text = generator.Digits(generator.Between(1, 9)) + "." +
                           generator.Digits(generator.Between(2, 3)) +
                           (generator.OneIn(2) ? "5" : "");
  return NearestExtended(text);
}

// Values with every bit of the mantissa in use, within or across the whole range of the type.
Number RandomBitsValue(Generator& generator, int lowestExponent, int highestExponent) {
  const std::uint64_t mantissa = generator.Bits() | (std::uint64_t{1} << 63);
  return x87::ToNumber(std::ldexp(static_cast<long double>(mantissa),
                                  generator.Between(lowestExponent, highestExponent) - 64));
}

Number GeneratedValue(Generator& generator, int index) {
  constexpr int kWholeRangeEvery = 100;  // the widest expansions are slow to build
  Number magnitude = 0;
  if (index % kWholeRangeEvery == 0) {
    magnitude = RandomBitsValue(generator, -16445, 16384);
  } else if (generator.OneIn(2)) {
    magnitude = TypedLookingValue(generator);
  } else {
    magnitude = RandomBitsValue(generator, -40, 110);
  }
  return generator.OneIn(2) ? -magnitude : magnitude;
}

TEST(FormatFixed2AgainstExactDecimal, AgreesOnGeneratedValues) {
  constexpr int kCases = 100000;
  Generator generator(20261216);
  int mismatches = 0;
  int ties = 0;
  for (int i = 0; i < kCases; ++i) {
    const Number value = GeneratedValue(generator, i);
    const std::optional<std::string> expected = ReferenceFixed2(value);
    if (!expected.has_value()) {
      ++ties;
      continue;
    }
    const std::string text = sizing::FormatFixed2(value, kCommaSpace);
    if (text != *expected && ++mismatches <= kReportedMismatches) {
      ADD_FAILURE() << "value " << Describe(value) << ": expected " << *expected << ", got "
                    << text;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_LT(ties, kCases / 100) << "too many exact ties, which the reference leaves out";
}

}  // namespace
