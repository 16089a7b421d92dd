/*
 * Pins down which texts the number parser accepts and the exact extended-precision value it gives
 * for them. Accepted texts are compared with the value the reference reader gives for the same
 * number written with a point; refused texts must yield an empty optional. Separators are passed
 * in with each call, so the tables vary them freely, and the last suite changes the C library's
 * locale to show that it has no influence. That locale belongs to the whole process, so its
 * fixture puts the old one back after each case.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <string_view>

#include "reference_numbers.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/number.h"

namespace {

using sizing::Number;
using sizing::ParseNumber;
using sizing::Separators;
using namespace sizing::literals;
using sizing_test::kArabic;
using sizing_test::kCommaPoint;
using sizing_test::kCommaSpace;
using sizing_test::kPointComma;
using sizing_test::NearestExtended;
using sizing_test::RowName;
using sizing_test::SameNumber;

// Settings that group thousands with a space of some kind.
constexpr Separators kPointSpace{U'.', U' '};
// The grouping character decides whether blanks around a number are dropped: they are when
// thousands are grouped with a comma or a point, but not when they are grouped with a space. These
// settings use spaces other than the ASCII one, to show that a plain blank is refused under them
// as well.
constexpr Separators kCommaNoBreakSpace{U',', U'\u00A0'};
constexpr Separators kCommaEnSpace{U',', U'\u2002'};
constexpr Separators kCommaEmSpace{U',', U'\u2003'};
constexpr Separators kCommaThinSpace{U',', U'\u2009'};
constexpr Separators kCommaNarrowNoBreakSpace{U',', U'\u202F'};

// The input text and its expected value are written separately because the separators vary from
// row to row while the reference always reads a point.
struct ReadRow {
  std::string_view name;
  std::string_view text;
  Separators separators;
  std::string_view expected;  // written with a point, as the C library reads it
};

class ParseNumberReads : public testing::TestWithParam<ReadRow> {};

// SameNumber stands in for ==, which would fail the nan rows, as nan equals nothing, and would let
// 0 pass for -0. The parsed value is dereferenced after the assertion that it exists.
TEST_P(ParseNumberReads, GivesTheNearestExtendedValue) {
  const ReadRow& row = GetParam();
  const std::optional<Number> value = ParseNumber(row.text, row.separators);
  ASSERT_TRUE(value.has_value());
  const Number expected = NearestExtended(row.expected);
  EXPECT_TRUE(SameNumber(*value, expected)) << "got " << *value << ", expected " << expected;
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through double would show;
// 0,1 would lose bits the same way. Exponents too long for any integer type must still settle: a
// zero mantissa stays 0, and a huge negative exponent gives 0. 1e-4940 lies below the smallest
// normal value and has to become a subnormal, not zero. The NUL row passes its length because a
// plain literal would end at the NUL, and the control-character literal is split so that \x01 does
// not take the 3 after it as another hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseNumberReads,
    testing::Values(
        ReadRow{"CommaDecimal", "3,8", kCommaSpace, "3.8"},
        ReadRow{"DefaultFlowText", "0,08", kCommaSpace, "0.08"},
        ReadRow{"TenthNotDoubleRounded", "0,1", kCommaSpace, "0.1"},
        ReadRow{"IntegerBeyondDoublePrecision", "9007199254740993", kCommaSpace,
                "9007199254740993"},
        ReadRow{"NoIntegerDigits", ",5", kCommaSpace, "0.5"},
        ReadRow{"NoFractionDigits", "5,", kCommaSpace, "5"},
        ReadRow{"SignedMantissaAndExponent", "-1,5e3", kCommaSpace, "-1500"},
        ReadRow{"FractionOnlyWithExponent", ",5e1", kCommaSpace, "5"},
        ReadRow{"PlusSign", "+2", kCommaSpace, "2"},
        ReadRow{"CapitalExponentNegative", "1E-2", kCommaSpace, "0.01"},
        ReadRow{"ExponentPlusSign", "1e+2", kCommaSpace, "100"},
        ReadRow{"LeadingZeros", "007", kCommaSpace, "7"},
        ReadRow{"NegativeZero", "-0", kCommaSpace, "-0"},
        ReadRow{"ControlCharactersTrimmed",
                "\t\r\n\x01"
                "3,8\x1f\x0b",
                kCommaSpace, "3.8"},
        ReadRow{"NulTrimmed", std::string_view{"5\0", 2}, kCommaSpace, "5"},
        ReadRow{"ManyExponentDigits", "1e0000000000000000000000000000005", kCommaSpace, "1e5"},
        ReadRow{"ZeroWithHugeExponent", "0e99999999999999999999", kCommaSpace, "0"},
        ReadRow{"LargestFinite", "1,18973149535723176502e4932", kCommaSpace,
                "1.18973149535723176502e4932"},
        ReadRow{"SmallestNormal", "3,36210314311209350626e-4932", kCommaSpace,
                "3.36210314311209350626e-4932"},
        ReadRow{"JustAboveLargestIsInfinity", "1,2e4932", kCommaSpace, "inf"},
        ReadRow{"TooLargeIsInfinity", "1e5000", kCommaSpace, "inf"},
        ReadRow{"TooLargeNegativeIsInfinity", "-1e5000", kCommaSpace, "-inf"},
        ReadRow{"SubnormalRoundedGradually", "1e-4940", kCommaSpace, "1e-4940"},
        ReadRow{"TooSmallIsZero", "1e-5000", kCommaSpace, "0"},
        ReadRow{"HugeNegativeExponentIsZero", "1e-99999999999999999999", kCommaSpace, "0"},
        ReadRow{"InfWord", "Inf", kCommaSpace, "inf"},
        ReadRow{"InfWordNegativeLowerCase", "-inf", kCommaSpace, "-inf"},
        ReadRow{"InfWordPlusUpperCase", "+INF", kCommaSpace, "inf"},
        ReadRow{"InfWordMixedCaseTrimmed", "\tiNf\n", kCommaSpace, "inf"},
        ReadRow{"NanWord", "Nan", kCommaSpace, "nan"},
        ReadRow{"NanWordUpperCase", "NAN", kCommaSpace, "nan"},
        ReadRow{"NanWordSigned", "-nan", kCommaSpace, "nan"},
        ReadRow{"PointLocaleDecimal", "3.8", kPointComma, "3.8"},
        ReadRow{"PointLocaleBlanksTrimmed", " 4 ", kPointComma, "4"},
        ReadRow{"PointLocaleExponent", "-1.5E3", kPointComma, "-1500"},
        ReadRow{"PointLocaleNoIntegerDigits", ".5", kPointComma, "0.5"},
        ReadRow{"PointSpaceLocaleDecimal", "3.8", kPointSpace, "3.8"},
        ReadRow{"CommaPointLocaleBlanksTrimmed", " 1,5 ", kCommaPoint, "1.5"},
        ReadRow{"MultibyteDecimalSeparator", "3\u066B8", kArabic, "3.8"},
        ReadRow{"MultibyteDecimalSeparatorFirst", "\u066B5", kArabic, "0.5"},
        ReadRow{"TabTrimmedUnderNoBreakSpaceGrouping", "\t3,8", kCommaNoBreakSpace, "3.8"}),
    RowName{});

// Has no expected value: a refusal is an empty optional, without a reason attached.
struct RefuseRow {
  std::string_view name;
  std::string_view text;
  Separators separators;
};

class ParseNumberRefuses : public testing::TestWithParam<RefuseRow> {};

// The message dereferences the optional, which is sound because GoogleTest evaluates it just when
// the expectation fails, that is, when there is a value.
TEST_P(ParseNumberRefuses, GivesNoNumber) {
  const RefuseRow& row = GetParam();
  const std::optional<Number> value = ParseNumber(row.text, row.separators);
  EXPECT_FALSE(value.has_value()) << "read as " << *value;
}

// Grouped thousands are refused even with the grouping character of the settings, as in "1 000" or
// "1,000", so a separator is never skipped silently and 3,8 under point settings cannot turn into
// 38. Trimming covers control characters at the ends but not DEL, a no-break space or anything
// between digits. Hexadecimal, "Infinity" and "nan(1)", which the C library's own reader accepts,
// are refused too. The NUL row gives its length of 3 and splits the literal, since \0 followed by
// 5 would be one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseNumberRefuses,
    testing::Values(
        RefuseRow{"Empty", "", kCommaSpace},
        RefuseRow{"OnlyControlCharacters", "\t\r\n", kCommaSpace},
        RefuseRow{"MinusAlone", "-", kCommaSpace}, RefuseRow{"PlusAlone", "+", kCommaSpace},
        RefuseRow{"SeparatorAlone", ",", kCommaSpace},
        RefuseRow{"SignedSeparatorAlone", "-,", kCommaSpace},
        RefuseRow{"SeparatorAloneWithExponent", ",e5", kCommaSpace},
        RefuseRow{"ExponentMarkWithoutDigits", "1e", kCommaSpace},
        RefuseRow{"ExponentSignWithoutDigits", "1e+", kCommaSpace},
        RefuseRow{"ExponentMinusWithoutDigits", "1E-", kCommaSpace},
        RefuseRow{"ExponentWithoutMantissa", "e5", kCommaSpace},
        RefuseRow{"PointUnderCommaLocale", "3.8", kCommaSpace},
        RefuseRow{"PointAloneUnderCommaLocale", ".", kCommaSpace},
        RefuseRow{"GroupedThousands", "1 000", kCommaSpace},
        RefuseRow{"LeadingBlank", " 5", kCommaSpace}, RefuseRow{"TrailingBlank", "5 ", kCommaSpace},
        RefuseRow{"BlankBesideControlCharacters", "\t5 \n", kCommaSpace},
        RefuseRow{"SecondDecimalSeparator", "1,5,5", kCommaSpace},
        RefuseRow{"SeparatorInExponent", "1e2,5", kCommaSpace},
        RefuseRow{"DoubleSign", "--1", kCommaSpace}, RefuseRow{"MixedSigns", "+-1", kCommaSpace},
        RefuseRow{"SignAfterDigits", "1-", kCommaSpace},
        RefuseRow{"DoubleExponentSign", "1e--2", kCommaSpace},
        RefuseRow{"DoubleExponentMark", "1ee2", kCommaSpace},
        RefuseRow{"HexadecimalInteger", "0x10", kCommaSpace},
        RefuseRow{"HexadecimalFloat", "0x1p3", kCommaSpace},
        RefuseRow{"TrailingLetter", "5x", kCommaSpace},
        RefuseRow{"InfinitySpelledOut", "Infinity", kCommaSpace},
        RefuseRow{"InfWithDigits", "Inf5", kCommaSpace},
        RefuseRow{"InfDoubleSign", "--inf", kCommaSpace},
        RefuseRow{"NanWithPayload", "nan(1)", kCommaSpace},
        RefuseRow{"ControlCharacterInside", "1\t5", kCommaSpace},
        RefuseRow{"NulInside",
                  std::string_view{"1\0"
                                   "5",
                                   3},
                  kCommaSpace},
        RefuseRow{"DeleteCharacterNotTrimmed", "5\x7f", kCommaSpace},
        RefuseRow{"NoBreakSpaceNotTrimmed", "5\u00A0", kCommaSpace},
        RefuseRow{"NonAsciiDigit", "\u0663", kCommaSpace},
        RefuseRow{"UnderscoreGrouping", "1_000", kCommaSpace},
        RefuseRow{"DefaultPressureUnderPointLocale", "3,8", kPointComma},
        RefuseRow{"DefaultHeatLoadUnderPointLocale", "0,08", kPointComma},
        RefuseRow{"GroupedThousandsUnderPointLocale", "1,000", kPointComma},
        RefuseRow{"PointThousandsUnderCommaPointLocale", "1.000", kCommaPoint},
        RefuseRow{"BlankUnderPointSpaceLocale", "3.8 ", kPointSpace},
        RefuseRow{"PointUnderMultibyteLocale", "3.8", kArabic},
        RefuseRow{"MultibyteThousands", "3\u066C8", kArabic},
        RefuseRow{"SecondMultibyteDecimal", "1\u066B5\u066B", kArabic},
        RefuseRow{"BlankUnderNoBreakSpaceGrouping", "5 ", kCommaNoBreakSpace},
        RefuseRow{"BlankUnderEnSpaceGrouping", " 5", kCommaEnSpace},
        RefuseRow{"BlankUnderEmSpaceGrouping", "5 ", kCommaEmSpace},
        RefuseRow{"BlankUnderThinSpaceGrouping", "1 000", kCommaThinSpace},
        RefuseRow{"BlankUnderNarrowNoBreakSpaceGrouping", " 5", kCommaNarrowNoBreakSpace},
        RefuseRow{"NoBreakSpaceGroupUnderNoBreakSpaceGrouping", "1\u00A0000", kCommaNoBreakSpace}),
    RowName{});

// The limit counts characters of the trimmed text once its decimal separator has become a point.
struct LengthRow {
  std::string_view name;
  // At least 2, for the leading 1 and the separator; a smaller count would wrap around in the
  // unsigned subtraction below.
  std::size_t characters;  // of the number itself
  std::size_t padding;     // control characters on each side, trimmed before the count
  // Must be the decimal sign of the separators in the same row, or the text would be refused for
  // its form and not for its length.
  std::string_view decimalSeparator;
  Separators separators;
  bool accepted;
};

class ParseNumberLength : public testing::TestWithParam<LengthRow> {};

// The number is 1, the separator and characters − 2 zeros: for 255 that is 1 + 1 + 253. Its value
// is 1 whatever the length, so length alone decides the outcome.
TEST_P(ParseNumberLength, RefusesFrom256Characters) {
  const LengthRow& row = GetParam();
  const std::string padding(row.padding, '\t');
  const std::string text = padding + "1" + std::string(row.decimalSeparator) +
                           std::string(row.characters - 2, '0') + padding;
  EXPECT_EQ(ParseNumber(text, row.separators).has_value(), row.accepted);
}

// Two rows tell apart what is being counted. With 20 tabs on each side, 255 characters make a text
// of 295 and are still accepted, so padding does not count. The Arabic separator takes two bytes
// in UTF-8, so its 255 characters fill 256 bytes and are accepted as well; a limit on raw bytes
// would refuse them.
INSTANTIATE_TEST_SUITE_P(
    Limit, ParseNumberLength,
    testing::Values(LengthRow{"Of255", 255, 0, ",", kCommaSpace, true},
                    LengthRow{"Of256", 256, 0, ",", kCommaSpace, false},
                    LengthRow{"Of1000", 1000, 0, ",", kCommaSpace, false},
                    LengthRow{"Of255AmidControlCharacters", 255, 20, ",", kCommaSpace, true},
                    LengthRow{"Of256AmidControlCharacters", 256, 20, ",", kCommaSpace, false},
                    LengthRow{"Of255WithTwoByteSeparator", 255, 0, "\u066B", kArabic, true},
                    LengthRow{"Of256WithTwoByteSeparator", 256, 0, "\u066B", kArabic, false}),
    RowName{});

// The window's application switches the C library to the user's locale; the core must not notice,
// neither in the decimal point nor in the letter case of the words.
struct CLocaleRow {
  std::string_view name;
  // A C string because setlocale takes one. The locale has to be installed on the machine,
  // otherwise the case fails in SetUp.
  const char* locale;
};

class NumbersUnderForeignCLocale : public testing::TestWithParam<CLocaleRow> {
 protected:
  // Calling setlocale with a null pointer queries the current locale without changing it. A fatal
  // failure here skips the test body, so the checks do not run under the wrong locale.
  void SetUp() override {
    previous_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr) << "locale missing";
  }
  // Runs after a failed SetUp too, which is harmless because a refused setlocale changes nothing
  // and the name has been saved by then.
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  // A copy and not the returned pointer, since the C library may overwrite that string on the next
  // call to setlocale.
  std::string previous_;
};

// The values 1.5 and 2.5 are exact in binary, so plain equality will do. Refusing "2,5" under
// point settings shows that the comma of the current locale does not slip in as a second decimal
// sign, and the last check covers formatting as well as reading.
TEST_P(NumbersUnderForeignCLocale, UseTheGivenSeparatorsAndPlainLetters) {
  EXPECT_EQ(ParseNumber("1.5", kPointComma), 1.5_ext);
  EXPECT_EQ(ParseNumber("2,5", kCommaSpace), 2.5_ext);
  EXPECT_FALSE(ParseNumber("2,5", kPointComma).has_value());
  EXPECT_EQ(ParseNumber("Inf", kCommaSpace), std::numeric_limits<Number>::infinity());
  EXPECT_EQ(ParseNumber("-INF", kCommaSpace), -std::numeric_limits<Number>::infinity());
  EXPECT_EQ(sizing::FormatFixed2(1.5_ext, kPointComma), "1.50");
}

INSTANTIATE_TEST_SUITE_P(Locales, NumbersUnderForeignCLocale,
                         testing::Values(CLocaleRow{"RussianCommaDecimal", "ru_RU.UTF-8"},
                                         CLocaleRow{"TurkishDotlessI", "tr_TR.UTF-8"}),
                         RowName{});

}  // namespace
