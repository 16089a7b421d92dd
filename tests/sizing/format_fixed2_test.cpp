/*
 * Checks how extended-precision numbers are written with two decimals. A table row's decimal text
 * becomes the nearest extended value, is formatted under the row's separators and is compared with
 * the expected text. A separate test formats a computed quotient, whose rounding error differs
 * from that of a directly read decimal, and a compile-time assertion pins the bits read for 0.1.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "reference_numbers.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/number.h"

namespace {

using sizing::FormatFixed2;
using sizing::Separators;
using sizing_test::kArabic;
using sizing_test::kCommaPoint;
using sizing_test::kCommaSpace;
using sizing_test::kPointComma;
using sizing_test::NearestExtended;
using sizing_test::RowName;

// The views don't own their text, so rows should be built from string literals, which outlive the
// registered parameters. The name becomes part of the test's name, so it must be unique and
// alphanumeric.
struct WriteRow {
  std::string_view name;
  std::string_view value;  // the nearest extended value to this point-separated decimal
  Separators separators;
  std::string_view expected;
};

class FormatFixed2Writes : public testing::TestWithParam<WriteRow> {};

TEST_P(FormatFixed2Writes, TwoDecimalsRoundedHalfAwayFromZero) {
  const WriteRow& row = GetParam();
  EXPECT_EQ(FormatFixed2(NearestExtended(row.value), row.separators), row.expected);
}

// Rounding is judged on nineteen significant digits, not on the exact binary value: 1.005 is
// stored slightly low, yet expands to 1.005000000000000000 and gives 1,01. The minus sign survives
// only beside a nonzero digit, so -0.004 gives 0,00 but -0.005 gives -0,01.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatFixed2Writes,
    testing::Values(
        WriteRow{"Zero", "0", kCommaSpace, "0,00"},
        WriteRow{"NegativeZero", "-0", kCommaSpace, "0,00"},
        WriteRow{"NegativeRoundingToZero", "-0.004", kCommaSpace, "0,00"},
        WriteRow{"NegativeHalfAwayFromZero", "-0.005", kCommaSpace, "-0,01"},
        WriteRow{"StoredBelowHalfStillUp", "1.005", kCommaSpace, "1,01"},
        WriteRow{"StoredBelowHalfStillUpAgain", "2.675", kCommaSpace, "2,68"},
        WriteRow{"ExactBinaryHalf", "0.125", kCommaSpace, "0,13"},
        WriteRow{"ExactBinaryHalfNegative", "-0.125", kCommaSpace, "-0,13"},
        WriteRow{"NineteenDigitsReachTheHalf", "0.0049999999999999999999", kCommaSpace, "0,01"},
        WriteRow{"NineteenDigitsStayBelowTheHalf", "0.00499999999999999999", kCommaSpace, "0,00"},
        WriteRow{"CarryIntoNewDigit", "9.995", kCommaSpace, "10,00"},
        WriteRow{"NegativeCarryIntoNewDigit", "-99.995", kCommaSpace, "-100,00"},
        WriteRow{"NoGrouping", "1234567.891", kCommaSpace, "1234567,89"},
        WriteRow{"NoGroupingUnderPointGrouping", "1234567.891", kCommaPoint, "1234567,89"},
        WriteRow{"SeventeenIntegerDigits", "12345678901234567.891", kCommaSpace,
                 "12345678901234567,89"},
        WriteRow{"ZerosAfterNineteenDigits", "123456789012345678901234", kCommaSpace,
                 "123456789012345678900000,00"},
        WriteRow{"NineteenDigitCarryIntoNewDigit", "99999999999999999999.5", kCommaSpace,
                 "100000000000000000000,00"},
        WriteRow{"NoExponentForm", "1e30", kCommaSpace, "1000000000000000000000000000000,00"},
        WriteRow{"Subnormal", "1e-4940", kCommaSpace, "0,00"},
        WriteRow{"NegativeSubnormal", "-1e-4940", kCommaSpace, "0,00"},
        WriteRow{"Infinity", "inf", kCommaSpace, "+Inf"},
        WriteRow{"NegativeInfinity", "-inf", kCommaSpace, "-Inf"},
        WriteRow{"NotANumber", "nan", kCommaSpace, "Nan"},
        WriteRow{"NegativeNotANumber", "-nan", kCommaSpace, "Nan"},
        WriteRow{"PointSeparator", "-2.5", kPointComma, "-2.50"},
        WriteRow{"MultibyteSeparator", "1.5", kArabic, "1\u066B50"}),
    RowName{});

}  // namespace

namespace {

using namespace sizing::literals;

// (107,53 − 95)/(95 − 93) is a hair below 6,265 in extended precision: 6,26, where a wider format
// would print 6,27. Either implementation of Number must give the x87's figure.
TEST(FormatFixed2OfComputedFigures, JudgesTheExtendedQuotientNotItsDecimal) {
  // The divisor is plain integer arithmetic, exactly 2. Near 107.53 extended values lie about
  // 7e-18 apart, and subtracting 95 keeps that reading error; halved, it still shows in the
  // nineteenth digit of 6.265, so the figure falls below the half. Reading 6.265 directly would
  // hide it.
  const sizing::Number mixing = (107.53_ext - 95) / (95 - 93);
  EXPECT_EQ(FormatFixed2(mixing, kCommaSpace), "6,26");
}

// Decimal texts are read at compile time, as the constants are made.
static_assert(sizing::extended::FromDecimal("0.1", false) ==
              sizing::extended::Bits{0xCCCCCCCCCCCCCCCD, 0x3FFB});

}  // namespace
