/*
 * Checks the arithmetic wrapper from both sides: operations that must throw
 * sizing::FloatingPointError with an exact text, and operations at the limits of Number that must
 * return a plain result. Each fault row carries its operation as a callable, so the throw happens
 * inside the try block of the test body and not while the table is being built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string_view>

#include "row_name.h"
#include "sizing/arithmetic.h"
#include "sizing/sizing.h"

namespace {

using sizing::Number;
using namespace sizing::literals;
using sizing_test::RowName;
namespace checked = sizing::checked;

constexpr Number kMax = std::numeric_limits<Number>::max();
constexpr Number kNan = std::numeric_limits<Number>::quiet_NaN();

struct FaultRow {
  std::string_view name;
  std::function<void()> operation;
  std::string_view message;
};

class ArithmeticFault : public testing::TestWithParam<FaultRow> {};

// The messages are what the user reads in the general error report.
TEST_P(ArithmeticFault, RaisesItsMessageAtTheOperation) {
  try {
    GetParam().operation();
    // FAIL records the failure and returns from the test body. An exception of another type is not
    // caught here and also fails the test.
    FAIL() << "no fault raised";
  } catch (const sizing::FloatingPointError& error) {
    EXPECT_EQ(std::string_view(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ArithmeticFault,
    testing::Values(
        FaultRow{"DivisionByZero", [] { checked::Divide(1, 0); }, "Division by zero"},
        FaultRow{"ZeroOverZero", [] { checked::Divide(0, 0); }, "Invalid floating point operation"},
        FaultRow{"RootOfNegative", [] { checked::SquareRoot(-1e-30_ext); },
                 "Invalid floating point operation"},
        FaultRow{"NanComparedLeft", [] { checked::Less(kNan, 1); },
                 "Invalid floating point operation"},
        FaultRow{"NanComparedRight", [] { checked::Less(1, kNan); },
                 "Invalid floating point operation"},
        FaultRow{"ProductOverflows", [] { checked::Multiply(kMax, 2); }, "Floating point overflow"},
        FaultRow{"SumOverflows", [] { checked::Add(kMax, kMax); }, "Floating point overflow"},
        FaultRow{"DifferenceOverflows", [] { checked::Subtract(-kMax, kMax); },
                 "Floating point overflow"},
        FaultRow{"QuotientOverflows", [] { checked::Divide(kMax, 0.5_ext); },
                 "Floating point overflow"}),
    RowName{});

// Results at the edge of the range are figures like any other, and a root of zero is zero.
TEST(CheckedArithmetic, LetsFiniteResultsThrough) {
  EXPECT_EQ(checked::Multiply(kMax, 1), kMax);
  EXPECT_EQ(checked::Subtract(kMax, kMax), 0);
  // Half of the smallest subnormal lies midway between it and 0 and rounds to the even neighbour,
  // 0. Underflow is therefore no fault, unlike overflow.
  EXPECT_EQ(checked::Divide(std::numeric_limits<Number>::denorm_min(), 2), 0);
  EXPECT_EQ(checked::SquareRoot(0), 0);
  EXPECT_EQ(checked::SquareRoot(6.25_ext), 2.5_ext);
  // 1e-4950 is a subnormal, so this fails if a comparison treats subnormals as zero.
  EXPECT_TRUE(checked::Less(-0_ext, 1e-4950_ext));
  EXPECT_FALSE(checked::Less(0, -0_ext));
}

}  // namespace
