/*
 * Carries out each operation first and then inspects the result, so a fault surfaces as a
 * FloatingPointError where it arises.
 */
#include "sizing/arithmetic.h"

#include "sizing/messages.h"
#include "sizing/sizing.h"

namespace sizing::checked {
namespace {

Number CheckedResult(Number a, Number b, Number result) {
  // An operand already infinite or not a number passes through unchecked; only a fault born in
  // this operation throws.
  if (IsFinite(a) && IsFinite(b)) {
    if (IsInf(result)) throw FloatingPointError(message::kOverflow);
    if (IsNaN(result)) throw FloatingPointError(message::kInvalidOperation);
  }
  return result;
}

}  // namespace

Number Add(Number a, Number b) { return CheckedResult(a, b, a + b); }

Number Subtract(Number a, Number b) { return CheckedResult(a, b, a - b); }

Number Multiply(Number a, Number b) { return CheckedResult(a, b, a * b); }

Number Divide(Number dividend, Number divisor) {
  // Tested before dividing, because CheckedResult would report x/0 as an overflow.
  if (divisor == 0) {
    // 0/0 has no value at all, where x/0 only has no finite one.
    throw FloatingPointError(dividend == 0 || IsNaN(dividend) ? message::kInvalidOperation
                                                              : message::kDivisionByZero);
  }
  return CheckedResult(dividend, divisor, dividend / divisor);
}

Number SquareRoot(Number value) {
  // A not-a-number compares false here and goes on to Sqrt.
  if (value < 0) throw FloatingPointError(message::kInvalidOperation);
  return Sqrt(value);
}

bool Less(Number a, Number b) {
  if (IsNaN(a) || IsNaN(b)) throw FloatingPointError(message::kInvalidOperation);
  return a < b;
}

}  // namespace sizing::checked
