#pragma once

#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>

#include "sizing/number.h"

// The tests run on the x87, whose long double is the trusted oracle of the sizing's numbers, in
// either implementation of Number: these carry a value between the two, bit for bit.
namespace x87 {

static_assert(std::numeric_limits<long double>::digits == 64, "the oracle is the x87");

inline sizing::extended::Bits BitsOf(long double value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  sizing::extended::Bits bits;
  std::memcpy(&bits.significand, bytes, sizeof bits.significand);
  std::memcpy(&bits.signExponent, bytes + sizeof bits.significand, sizeof bits.signExponent);
  return bits;
}

inline long double ValueOf(sizing::extended::Bits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  std::memcpy(bytes + sizeof bits.significand, &bits.signExponent, sizeof bits.signExponent);
  long double value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline sizing::Number ToNumber(long double value) {
  return sizing::Number::FromBits(BitsOf(value));
}
inline long double FromNumber(sizing::Number number) { return ValueOf(number.Bits()); }

}  // namespace x87

namespace sizing {

// How a test shows a Number in a failure: 21 significant digits.
inline std::ostream& operator<<(std::ostream& out, Number value) {
  return out << std::setprecision(21) << x87::FromNumber(value);
}

}  // namespace sizing
