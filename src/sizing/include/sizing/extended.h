#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#ifndef __SIZEOF_INT128__
#error "the software extended arithmetic needs a compiler with unsigned __int128"
#endif

// The x87 double-extended format computed with integers only: the same 64-bit significand and
// 15-bit exponent, rounded to nearest with ties to even, with subnormals, infinities and NaN, so
// that a target without the x87 gets the figures the x87 gives, bit for bit. Everything is
// constexpr, so that constants are made from their decimal text at compile time.
namespace sizing::extended {

// The compilers name it as an extension, which -Wpedantic would otherwise report at each use.
__extension__ typedef unsigned __int128 U128;

// The 80 meaningful bits of an x87 extended number: the significand with its explicit integer bit,
// and the sign above the biased exponent.
struct Bits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;

  friend constexpr bool operator==(Bits, Bits) = default;
};

inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr int kExponentAllOnes = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr std::uint64_t kQuietBit = kIntegerBit >> 1;
// A finite number is significand × 2^(max(exponent field, 1) − kScale).
inline constexpr int kScale = 16383 + 63;

constexpr std::uint16_t SignOf(bool negative) { return negative ? kSignBit : 0; }
constexpr Bits Zero(bool negative) { return {0, SignOf(negative)}; }
constexpr Bits Infinity(bool negative) {
  return {kIntegerBit, static_cast<std::uint16_t>(kExponentAllOnes | SignOf(negative))};
}
// What the x87 gives for an invalid operation: the negative quiet NaN with no payload.
constexpr Bits DefaultNaN() { return {kIntegerBit | kQuietBit, 0xFFFF}; }
constexpr Bits Largest() { return {~std::uint64_t{0}, kExponentAllOnes - 1}; }

constexpr bool IsNegative(Bits x) { return (x.signExponent & kSignBit) != 0; }
constexpr int ExponentField(Bits x) { return x.signExponent & kExponentAllOnes; }
constexpr bool IsNaN(Bits x) {
  return ExponentField(x) == kExponentAllOnes && (x.significand << 1) != 0;
}
constexpr bool IsInf(Bits x) {
  return ExponentField(x) == kExponentAllOnes && (x.significand << 1) == 0;
}
constexpr bool IsZero(Bits x) { return ExponentField(x) == 0 && x.significand == 0; }
constexpr Bits Negate(Bits x) {
  return {x.significand, static_cast<std::uint16_t>(x.signExponent ^ kSignBit)};
}
constexpr Bits Abs(Bits x) {
  return {x.significand, static_cast<std::uint16_t>(x.signExponent & kExponentAllOnes)};
}

// A finite non-zero number as significand × 2^exponent, the significand's top bit set.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

constexpr Unpacked Unpack(Bits x) {
  const int shift = std::countl_zero(x.significand);
  return {IsNegative(x), std::max(ExponentField(x), 1) - kScale - shift, x.significand << shift};
}

constexpr int LeadingZeros(U128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// The extended number nearest to (significand + a little when `inexact`) × 2^exponent, ties to
// even: the one rounding of every operation, subnormal and overflowing results included.
constexpr Bits RoundPack(bool negative, U128 significand, int exponent, bool inexact) {
  if (significand == 0) return Zero(negative);
  const int shift = LeadingZeros(significand);
  significand <<= shift;
  int field = exponent - shift + 64 + kScale;
  if (field < 1) {
    const int right = 1 - field;
    if (right >= 128) {
      significand = 0;
      inexact = true;
    } else {
      inexact = inexact || (significand << (128 - right)) != 0;
      significand >>= right;
    }
    field = 0;
  }
  auto kept = static_cast<std::uint64_t>(significand >> 64);
  const auto dropped = static_cast<std::uint64_t>(significand);
  constexpr std::uint64_t kHalf = kIntegerBit;
  if (dropped > kHalf || (dropped == kHalf && (inexact || (kept & 1) != 0))) {
    ++kept;
    if (kept == 0) {
      kept = kIntegerBit;
      ++field;
    } else if (field == 0 && kept == kIntegerBit) {
      field = 1;  // a subnormal rounded up to the smallest normal number
    }
  }
  if (field >= kExponentAllOnes) return Infinity(negative);
  return {kept, static_cast<std::uint16_t>(field | SignOf(negative))};
}

constexpr bool IsSignalling(Bits x) { return IsNaN(x) && (x.significand & kQuietBit) == 0; }

// The NaN operand that the x87 passes on, made quiet: of two, a quiet one before a signalling
// one, then the larger significand, then the positive one.
constexpr Bits PropagateNaN(Bits a, Bits b) {
  const auto rank = [](Bits x) {
    return std::tuple(!IsSignalling(x), x.significand, !IsNegative(x));
  };
  Bits nan = !IsNaN(b) || (IsNaN(a) && rank(a) >= rank(b)) ? a : b;
  nan.significand |= kIntegerBit | kQuietBit;
  return nan;
}

constexpr Bits FromInteger(std::uint64_t magnitude, bool negative) {
  return RoundPack(negative, magnitude, 0, false);
}

constexpr Bits Add(Bits a, Bits b) {
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  if (IsInf(a)) return IsInf(b) && IsNegative(a) != IsNegative(b) ? DefaultNaN() : a;
  if (IsInf(b)) return b;
  if (IsZero(a) && IsZero(b)) return Zero(IsNegative(a) && IsNegative(b));
  if (IsZero(a)) return b;
  if (IsZero(b)) return a;
  Unpacked large = Unpack(a);
  Unpacked small = Unpack(b);
  if (std::pair(large.exponent, large.significand) < std::pair(small.exponent, small.significand)) {
    std::swap(large, small);
  }
  // 63 bits below the larger significand; what the shift drops of the smaller one is kept as a
  // sticky lowest bit, far enough below the rounding point to decide it correctly.
  const U128 larger = U128{large.significand} << 63;
  U128 smaller = U128{small.significand} << 63;
  const int distance = large.exponent - small.exponent;
  if (distance >= 128) {
    smaller = 1;
  } else if (distance > 0) {
    const bool dropped = (smaller << (128 - distance)) != 0;
    smaller = (smaller >> distance) | U128{dropped};
  }
  const int exponent = large.exponent - 63;
  if (large.negative == small.negative) {
    return RoundPack(large.negative, larger + smaller, exponent, false);
  }
  // An exact cancellation is +0 when rounding to nearest.
  return RoundPack(larger == smaller ? false : large.negative, larger - smaller, exponent, false);
}

constexpr Bits Subtract(Bits a, Bits b) { return Add(a, IsNaN(b) ? b : Negate(b)); }

constexpr Bits Multiply(Bits a, Bits b) {
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsInf(a) || IsInf(b)) return IsZero(a) || IsZero(b) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  return RoundPack(negative, U128{x.significand} * y.significand, x.exponent + y.exponent, false);
}

constexpr Bits Divide(Bits a, Bits b) {
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsInf(a)) return IsInf(b) ? DefaultNaN() : Infinity(negative);
  if (IsInf(b)) return Zero(negative);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a)) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // A 64-bit first quotient with its top bit set, then 64 bits more and the remainder's trace.
  const int shift = x.significand >= y.significand ? 63 : 64;
  const U128 dividend = U128{x.significand} << shift;
  const U128 first = dividend / y.significand;
  const U128 rest = (dividend % y.significand) << 64;
  const U128 second = rest / y.significand;
  return RoundPack(negative, (first << 64) | second, x.exponent - y.exponent - shift - 64,
                   rest % y.significand != 0);
}

// The largest root whose square does not exceed the value.
constexpr std::uint64_t IntegerSquareRoot(U128 value) {
  std::uint64_t root = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const std::uint64_t candidate = root | (std::uint64_t{1} << bit);
    if (U128{candidate} * candidate <= value) root = candidate;
  }
  return root;
}

constexpr Bits SquareRoot(Bits a) {
  if (IsNaN(a)) return PropagateNaN(a, a);
  if (IsZero(a)) return a;
  if (IsNegative(a)) return DefaultNaN();
  if (IsInf(a)) return a;
  const Unpacked x = Unpack(a);
  // An even exponent and a radicand of 127 or 128 bits give a root of exactly 64 bits.
  const int shift = (x.exponent & 1) != 0 ? 63 : 64;
  const U128 radicand = U128{x.significand} << shift;
  const std::uint64_t root = IntegerSquareRoot(radicand);
  const U128 remainder = radicand - U128{root} * root;
  // A root is never exactly halfway between two integers; it is above the half when the remainder
  // exceeds the root, since (r + ½)² = r² + r + ¼.
  const std::uint64_t below = remainder == 0 ? 0 : remainder > root ? 0xC000000000000000 : 1;
  return RoundPack(false, (U128{root} << 64) | below, (x.exponent - shift) / 2 - 64, false);
}

constexpr std::partial_ordering Compare(Bits a, Bits b) {
  if (IsNaN(a) || IsNaN(b)) return std::partial_ordering::unordered;
  const auto sign = [](Bits x) { return IsZero(x) ? 0 : IsNegative(x) ? -1 : 1; };
  if (sign(a) != sign(b)) return sign(a) <=> sign(b);
  // Subnormals share the smallest normal exponent, with the integer bit clear.
  const int fieldA = std::max(ExponentField(a), 1);
  const int fieldB = std::max(ExponentField(b), 1);
  const std::strong_ordering order =
      fieldA != fieldB ? fieldA <=> fieldB : a.significand <=> b.significand;
  return sign(a) < 0 ? 0 <=> order : order;
}

// A non-negative integer of up to 17,920 bits: enough for the exact decimal conversions of the
// format, whose extreme operands are 2^16445 times a significand when writing and, when reading,
// the power of ten that the decimal reader's bound on its digits allows.
class BigInt {
 public:
  // Whether a quotient of 10^power fits: with the bit more that the long division takes, and the
  // spare limb that a shift writes above its result.
  static constexpr bool HoldsQuotientOfPowerOf10(long power) {
    constexpr long kLog2Of10TimesTenThousand = 33'220;  // rounded up
    return power * kLog2Of10TimesTenThousand / 10'000 + 2 <= static_cast<long>(kLimbs - 1) * 64;
  }

  constexpr explicit BigInt(std::uint64_t value) {
    limbs_[0] = value;
    size_ = value != 0 ? 1 : 0;
  }

  constexpr bool IsZero() const { return size_ == 0; }

  constexpr int BitLength() const {
    return size_ == 0 ? 0
                      : size_ * 64 - std::countl_zero(limbs_[static_cast<std::size_t>(size_ - 1)]);
  }

  constexpr void MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
    U128 carry = addend;
    for (int i = 0; i < size_; ++i) {
      const U128 product = U128{Limb(i)} * factor + carry;
      Limb(i) = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
    if (carry != 0) Limb(size_++) = static_cast<std::uint64_t>(carry);
  }

  constexpr void MultiplyByPowerOf10(int power) {
    constexpr int kStep = 19;  // 10^19 is the largest power of ten in 64 bits
    for (; power >= kStep; power -= kStep) MultiplyAdd(10'000'000'000'000'000'000u, 0);
    std::uint64_t factor = 1;
    for (; power > 0; --power) factor *= 10;
    MultiplyAdd(factor, 0);
  }

  constexpr void ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int words = bits / 64;
    const int rest = bits % 64;
    const int size = size_ + words + 1;
    for (int i = size - 1; i >= words; --i) {
      const std::uint64_t high = i - words < size_ ? Limb(i - words) : 0;
      const std::uint64_t low = rest != 0 && i - words >= 1 ? Limb(i - words - 1) : 0;
      Limb(i) = rest == 0 ? high : (high << rest) | (low >> (64 - rest));
    }
    for (int i = 0; i < words; ++i) Limb(i) = 0;
    size_ = size;
    Trim();
  }

  // Requires *this >= other.
  constexpr void Subtract(const BigInt& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t subtrahend = i < other.size_ ? other.Limb(i) : 0;
      const std::uint64_t difference = Limb(i) - subtrahend - borrow;
      borrow = (Limb(i) < subtrahend || (Limb(i) == subtrahend && borrow != 0)) ? 1 : 0;
      Limb(i) = difference;
    }
    Trim();
  }

  friend constexpr std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
    if (a.size_ != b.size_) return a.size_ <=> b.size_;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.Limb(i) != b.Limb(i)) return a.Limb(i) <=> b.Limb(i);
    }
    return std::strong_ordering::equal;
  }

 private:
  static constexpr std::size_t kLimbs = 280;

  constexpr std::uint64_t& Limb(int i) { return limbs_[static_cast<std::size_t>(i)]; }
  constexpr std::uint64_t Limb(int i) const { return limbs_[static_cast<std::size_t>(i)]; }
  constexpr void Trim() {
    while (size_ > 0 && Limb(size_ - 1) == 0) --size_;
  }

  std::array<std::uint64_t, kLimbs> limbs_{};
  int size_ = 0;
};

// The binary expansion of a quotient of positive integers, as a long division by one bit a step.
class Quotient {
 public:
  // The quotient is in [2^Top(), 2^(Top() + 1)).
  constexpr Quotient(BigInt dividend, BigInt divisor)
      : remainder_(std::move(dividend)), divisor_(std::move(divisor)) {
    top_ = remainder_.BitLength() - divisor_.BitLength();
    if (top_ > 0) {
      divisor_.ShiftLeft(top_);
    } else {
      remainder_.ShiftLeft(-top_);
    }
    if (remainder_ < divisor_) {
      remainder_.ShiftLeft(1);
      --top_;
    }
  }

  constexpr int Top() const { return top_; }

  // The next `count` bits (at most 128), the first call starting at the leading one.
  constexpr U128 TakeBits(int count) {
    U128 bits = 0;
    for (int i = 0; i < count; ++i) {
      bits <<= 1;
      if (remainder_ >= divisor_) {
        remainder_.Subtract(divisor_);
        bits |= 1;
      }
      remainder_.ShiftLeft(1);
    }
    return bits;
  }

  constexpr bool Inexact() const { return !remainder_.IsZero(); }

 private:
  BigInt remainder_;
  BigInt divisor_;
  int top_ = 0;
};

// Exact quotient of two big integers, rounded once to the format.
constexpr Bits RoundQuotient(bool negative, BigInt dividend, BigInt divisor) {
  constexpr int kBits = 66;  // the significand, a rounding bit and one more below it
  Quotient quotient(std::move(dividend), std::move(divisor));
  const U128 bits = quotient.TakeBits(kBits);
  return RoundPack(negative, bits, quotient.Top() - (kBits - 1), quotient.Inexact());
}

// Out of these bounds a decimal's value is infinite or rounds to zero whatever its digits: 10^4933
// is above the largest number and 10^-4952 below half the smallest subnormal.
inline constexpr int kDecimalAboveLargest = 4933;
inline constexpr int kDecimalBelowHalfSmallest = -4952;
// The most significant digits a numeral is read with: with the smallest magnitudes they make a
// divisor of 10^(digits − kDecimalBelowHalfSmallest), which the big integers must hold. More than
// a typed number could have, which is 255 characters at most.
inline constexpr long kMaxSignificantDigits = 400;
static_assert(BigInt::HoldsQuotientOfPowerOf10(kMaxSignificantDigits - kDecimalBelowHalfSmallest));

// A decimal numeral already known to be digits [. digits] [e|E [sign] digits], with a digit in the
// mantissa, read exactly and rounded once: the reading of the C library, without its locale.
// Nothing when the value is in range and needs more than kMaxSignificantDigits digits.
constexpr std::optional<Bits> FromDecimal(std::string_view numeral, bool negative) {
  // An exponent beyond this is as good as infinite, however many digits the mantissa has.
  const long exponentCap = static_cast<long>(numeral.size()) + 100'000;

  BigInt digits(0);
  long significantDigits = 0;
  long exponent = 0;
  std::size_t at = 0;
  bool afterPoint = false;
  for (; at < numeral.size() && numeral[at] != 'e' && numeral[at] != 'E'; ++at) {
    const char c = numeral[at];
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (afterPoint) --exponent;
    if (digits.IsZero() && c == '0') continue;
    // Counted on, so that a value out of range is still known as such.
    if (++significantDigits <= kMaxSignificantDigits)
      digits.MultiplyAdd(10, static_cast<std::uint64_t>(c - '0'));
  }
  if (at < numeral.size()) {
    ++at;
    const bool negativeExponent = numeral[at] == '-';
    if (numeral[at] == '-' || numeral[at] == '+') ++at;
    long written = 0;
    for (; at < numeral.size(); ++at)
      written = std::min(written * 10 + (numeral[at] - '0'), exponentCap);
    exponent += negativeExponent ? -written : written;
  }
  if (digits.IsZero()) return Zero(negative);
  const long magnitude = significantDigits + exponent;  // the value is below 10^magnitude
  if (magnitude - 1 >= kDecimalAboveLargest) return Infinity(negative);
  if (magnitude < kDecimalBelowHalfSmallest) return Zero(negative);
  if (significantDigits > kMaxSignificantDigits) return std::nullopt;

  BigInt divisor(1);
  if (exponent >= 0) {
    digits.MultiplyByPowerOf10(static_cast<int>(exponent));
  } else {
    divisor.MultiplyByPowerOf10(static_cast<int>(-exponent));
  }
  return RoundQuotient(negative, std::move(digits), std::move(divisor));
}

// A magnitude's first significant decimal digits as an integer, correctly rounded with ties to
// even, and the decimal exponent of the first: value ≈ digits × 10^(exponent − kDigits + 1).
struct DecimalDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
};

inline constexpr int kDecimalDigits = 19;

constexpr U128 PowerOf10(int power) {
  U128 result = 1;
  for (int i = 0; i < power; ++i) result *= 10;
  return result;
}

// floor(log10 2^binaryExponent), or one more where that lies a hair below an integer.
constexpr int EstimatedDecimalExponent(int binaryExponent) {
  constexpr std::int64_t kLog10Of2Times2To32 = 1'292'913'986;
  return static_cast<int>((binaryExponent * kLog10Of2Times2To32) >> 32);
}

constexpr DecimalDigits ScientificDigits(Bits magnitude) {
  if (IsZero(magnitude)) return {};
  const Unpacked x = Unpack(magnitude);
  constexpr U128 kLowest = PowerOf10(kDecimalDigits);  // one digit more than kept
  int exponent = EstimatedDecimalExponent(x.exponent + 63);
  U128 scaled = 0;
  bool inexact = false;
  for (;;) {
    BigInt dividend(x.significand);
    BigInt divisor(1);
    if (x.exponent >= 0) {
      dividend.ShiftLeft(x.exponent);
    } else {
      divisor.ShiftLeft(-x.exponent);
    }
    const int scale = kDecimalDigits - exponent;
    if (scale >= 0) {
      dividend.MultiplyByPowerOf10(scale);
    } else {
      divisor.MultiplyByPowerOf10(-scale);
    }
    Quotient quotient(std::move(dividend), std::move(divisor));
    scaled = quotient.TakeBits(quotient.Top() + 1);
    inexact = quotient.Inexact();
    if (scaled >= kLowest) break;
    --exponent;
  }
  while (scaled >= kLowest * 10) {
    inexact = inexact || scaled % 10 != 0;
    scaled /= 10;
    ++exponent;
  }
  const auto last = static_cast<int>(scaled % 10);
  auto digits = static_cast<std::uint64_t>(scaled / 10);
  if (last > 5 || (last == 5 && (inexact || (digits & 1) != 0))) {
    ++digits;
    if (digits == PowerOf10(kDecimalDigits)) {
      digits /= 10;
      ++exponent;
    }
  }
  return {digits, exponent};
}

// The double nearest to the number, ties to even, as a cast of an x87 value gives it.
struct DoubleParts {
  std::uint64_t significand;  // at most 53 bits
  int exponent;               // the double is significand × 2^exponent
};

constexpr DoubleParts RoundToDouble(Bits finite) {
  if (IsZero(finite)) return {0, 0};
  const Unpacked x = Unpack(finite);
  constexpr int kDoubleBits = 53;
  constexpr int kSmallestDoubleExponent = -1074;
  const int dropped = std::max(64 - kDoubleBits, kSmallestDoubleExponent - x.exponent);
  if (dropped > 64) return {0, 0};
  // Shifted by at most 64, the dropped bits all stay in the low half.
  const U128 wide = (U128{x.significand} << 64) >> dropped;
  auto kept = static_cast<std::uint64_t>(wide >> 64);
  const auto rest = static_cast<std::uint64_t>(wide);
  if (rest > kIntegerBit || (rest == kIntegerBit && (kept & 1) != 0)) ++kept;
  return {kept, x.exponent + dropped};
}

}  // namespace sizing::extended
