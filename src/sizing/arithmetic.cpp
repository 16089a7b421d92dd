#include "sizing/arithmetic.h"

#include <cmath>

#include "sizing/messages.h"
#include "sizing/sizing.h"

namespace sizing::checked {
namespace {

Number CheckedResult(Number a, Number b, Number result) {
  if (std::isfinite(a) && std::isfinite(b)) {
    if (std::isinf(result)) throw FloatingPointError(message::kOverflow);
    if (std::isnan(result)) throw FloatingPointError(message::kInvalidOperation);
  }
  return result;
}

}  // namespace

Number Add(Number a, Number b) { return CheckedResult(a, b, a + b); }

Number Subtract(Number a, Number b) { return CheckedResult(a, b, a - b); }

Number Multiply(Number a, Number b) { return CheckedResult(a, b, a * b); }

Number Divide(Number dividend, Number divisor) {
  if (divisor == 0) {
    // 0/0 has no value at all, where x/0 only has no finite one.
    throw FloatingPointError(dividend == 0 || std::isnan(dividend) ? message::kInvalidOperation
                                                                   : message::kDivisionByZero);
  }
  return CheckedResult(dividend, divisor, dividend / divisor);
}

Number SquareRoot(Number value) {
  if (value < 0) throw FloatingPointError(message::kInvalidOperation);
  return std::sqrt(value);
}

bool Less(Number a, Number b) {
  if (std::isnan(a) || std::isnan(b)) throw FloatingPointError(message::kInvalidOperation);
  return a < b;
}

}  // namespace sizing::checked
