#pragma once

#include "sizing/number.h"

// The sizing's arithmetic raises its faults at the operation, as the engineers' earlier tools did,
// instead of carrying an infinity or a not-a-number into a result line. Explicit checks do this
// reliably: hardware traps cannot become C++ exceptions, and status flags are lost to an optimiser
// that drops operations whose result is unused.
namespace sizing::checked {

Number Add(Number a, Number b);
Number Subtract(Number a, Number b);
Number Multiply(Number a, Number b);
Number Divide(Number dividend, Number divisor);
Number SquareRoot(Number value);

// Ordered comparison; a not-a-number operand is an invalid operation.
bool Less(Number a, Number b);

}  // namespace sizing::checked
