#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "reference_numbers.h"
#include "row_name.h"
#include "sizing/extended.h"

namespace {

namespace ext = sizing::extended;
using sizing_test::NearestExtended;
using sizing_test::RowName;

// The software reader on numerals far longer than a typed number: it reads exactly what its big
// integers hold and refuses the rest, whatever text the caller lets through. Each numeral is
// `head`, `count` times `repeated`, then `tail`.
struct LongNumeralRow {
  std::string_view name;
  std::string_view head;
  char repeated;
  std::size_t count;
  std::string_view tail;
  bool read;  // as the C library reads it; otherwise nothing
};

class DecimalReaderBound : public testing::TestWithParam<LongNumeralRow> {};

TEST_P(DecimalReaderBound, ReadsExactlyOrNothing) {
  const LongNumeralRow& row = GetParam();
  const std::string numeral =
      std::string(row.head) + std::string(row.count, row.repeated) + std::string(row.tail);
  const std::optional<ext::Bits> read = ext::FromDecimal(numeral, false);
  ASSERT_EQ(read.has_value(), row.read);
  if (row.read) {
    EXPECT_EQ(*read, NearestExtended(numeral).Bits());
  }
}

static_assert(ext::kMaxSignificantDigits == 400, "the rows below are counted for 400 digits");

INSTANTIATE_TEST_SUITE_P(
    Numerals, DecimalReaderBound,
    testing::Values(
        // The most digits, at the smallest magnitude they are read at: the largest divisor.
        LongNumeralRow{"AllDigitsAmongTheSubnormals", "1.", '7', 399, "e-4951", true},
        LongNumeralRow{"AllDigitsNearOne", "0.", '3', 400, "", true},
        // 1 + 2^-64, halfway between 1 and the next number, then zeros and a last 1.
        LongNumeralRow{"AllDigitsAHairAboveAHalfway",
                       "1.0000000000000000000542101086242752217003726400434970855712890625", '0',
                       334, "1", true},
        LongNumeralRow{"OneDigitMore", "0.", '3', 401, "", false},
        LongNumeralRow{"ManyMoreDigits", "1.", '5', 10'000, "", false},
        // Out of range, the digits beyond the bound do not matter.
        LongNumeralRow{"ManyDigitsAboveTheLargest", "1", '0', 10'000, "", true},
        LongNumeralRow{"ManyDigitsBelowTheSmallest", "0.", '0', 10'000, "9999", true},
        // Zeros before the first digit are no digits; an exponent beyond any written one still
        // counts in full against a long run of them.
        LongNumeralRow{"LongLeadingZeros", "0.", '0', 6'000, "123e6001", true},
        LongNumeralRow{"LongLeadingZerosAndAHugeExponent", "0.", '0', 200'000, "1e300000", true},
        LongNumeralRow{"LongLeadingZerosAndATinyExponent", "0.", '0', 200'000, "1e-300000", true}),
    RowName{});

}  // namespace
