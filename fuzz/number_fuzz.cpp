// Reading and writing numbers under random regional separators.
//
// Input: decimal separator selector, thousands separator selector (see ReadSeparator), ten bytes
// that build a value to write (eight of mantissa, two of sign and exponent), then the text to read.
//
// Properties: ParseNumber accepts exactly the texts of the grammar below, with the value of the C
// library's correctly rounded conversion; FormatFixed2 always writes sign?digits<separator>dd or a
// word for infinity and not-a-number; reading back what was written gives the value to within the
// rounding to hundredths, wherever the separators allow the text to be read back at all.

#include <locale.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "sizing/number.h"
#include "x87.h"

namespace {

using sizing::Number;
using sizing::Separators;

constexpr std::size_t kMaxNumeralLength = 255;
constexpr int kMantissaBits = 64;
constexpr int kExponentBias = 16383;
constexpr unsigned kExponentAllOnes = 0x7FFF;

char32_t AsReadSeparator(char32_t separator) {
  return fuzz::IsSpaceLike(separator) ? U' ' : separator;
}

std::string TrimControlCharacters(std::string text) {
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isTrimmed(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isTrimmed(text[start])) ++start;
  return text.substr(start);
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), fuzz::IsAsciiDigit);
}

bool IsWord(std::string_view text, std::string_view lowerCaseWord) {
  return text.size() == lowerCaseWord.size() &&
         std::equal(text.begin(), text.end(), lowerCaseWord.begin(),
                    [](char a, char b) { return (a | 0x20) == b; });
}

// sign? (digits [. digits] | . digits) ([eE] sign? digits)?, or sign? inf|nan in any letter case;
// judged by cutting the text at its marks rather than by scanning it.
bool MatchesGrammar(std::string_view numeral) {
  if (numeral.starts_with('+') || numeral.starts_with('-')) numeral.remove_prefix(1);
  if (IsWord(numeral, "inf") || IsWord(numeral, "nan")) return true;

  const std::size_t exponentMark = numeral.find_first_of("eE");
  const std::string_view mantissa = numeral.substr(0, exponentMark);
  if (exponentMark != std::string_view::npos) {
    std::string_view exponent = numeral.substr(exponentMark + 1);
    if (exponent.starts_with('+') || exponent.starts_with('-')) exponent.remove_prefix(1);
    if (exponent.empty() || !AllDigits(exponent)) return false;
  }
  const std::size_t point = mantissa.find('.');
  const std::string_view integer = mantissa.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
  return AllDigits(integer) && AllDigits(fraction) && !(integer.empty() && fraction.empty());
}

// The numeral the text stands for, with a point as decimal mark, or nothing when it is no number.
// Only plain ASCII matches the grammar, so counting bytes instead of code points for the length
// limit refuses no text that the grammar would accept.
std::optional<std::string> ReadByGrammar(std::string_view text, Separators separators) {
  const char32_t decimal = AsReadSeparator(separators.decimal);
  const char32_t thousands = AsReadSeparator(separators.thousands);
  if (text.find(fuzz::Utf8(thousands)) != std::string_view::npos) return std::nullopt;
  if (decimal != U'.' && text.find('.') != std::string_view::npos) return std::nullopt;

  const std::string mark = fuzz::Utf8(decimal);
  const std::size_t at = text.find(mark);
  std::string numeral(text.substr(0, at));
  if (at != std::string_view::npos) numeral.append(".").append(text.substr(at + mark.size()));
  numeral = TrimControlCharacters(std::move(numeral));
  if (numeral.size() > kMaxNumeralLength || !MatchesGrammar(numeral)) return std::nullopt;
  return numeral;
}

Number ConvertWithCLibrary(const std::string& numeral) {
  static const locale_t neutral = newlocale(LC_ALL_MASK, "C", locale_t{});
  return x87::ToNumber(strtold_l(numeral.c_str(), nullptr, neutral));
}

bool SameNumber(Number a, Number b) {
  if (IsNaN(a) || IsNaN(b)) return IsNaN(a) && IsNaN(b);
  return a.Bits() == b.Bits();
}

void CheckReading(const std::string& text, Separators separators) {
  const std::optional<Number> parsed = sizing::ParseNumber(text, separators);
  const std::optional<std::string> numeral = ReadByGrammar(text, separators);
  fuzz::Require(!parsed || numeral, "a text outside the grammar was read as a number", text);
  fuzz::Require(parsed || !numeral, "a text of the grammar was refused", text);
  if (parsed) {
    fuzz::Require(SameNumber(*parsed, ConvertWithCLibrary(*numeral)),
                  "a number was read with a value other than the correctly rounded one", text);
  }
}

// Any value of the extended type with a valid encoding: the exponent field spans the whole range,
// subnormals, zeros, infinities and not-a-numbers included.
Number ReadValue(fuzz::InputReader& input) {
  const std::uint64_t mantissa = input.Bytes(8);
  const auto signAndExponent = static_cast<unsigned>(input.Bytes(2));
  const unsigned exponentField = signAndExponent & kExponentAllOnes;
  long double magnitude = 0;
  if (exponentField == kExponentAllOnes) {
    magnitude = mantissa == 0 ? std::numeric_limits<long double>::infinity()
                              : std::numeric_limits<long double>::quiet_NaN();
  } else {
    const int exponent = static_cast<int>(exponentField) - kExponentBias - (kMantissaBits - 1);
    magnitude = std::ldexp(static_cast<long double>(mantissa), exponent);
  }
  return x87::ToNumber(signAndExponent >> 15 ? -magnitude : magnitude);
}

std::string_view ExpectedWord(Number value) {
  if (IsNaN(value)) return "Nan";
  if (IsInf(value)) return value < 0 ? "-Inf" : "+Inf";
  return {};
}

// Reading back needs a decimal separator that reads as itself and cannot be taken for part of a
// numeral, no thousands separator inside the written text, and a text within the length limit.
bool CanReadBack(const std::string& written, Separators separators) {
  const char32_t decimal = separators.decimal;
  const bool plainDecimal =
      decimal > U' ' && !fuzz::IsSpaceLike(decimal) &&
      std::u32string_view(U"0123456789+-eE").find(decimal) == std::u32string_view::npos;
  const bool noThousands =
      written.find(fuzz::Utf8(AsReadSeparator(separators.thousands))) == std::string::npos;
  return plainDecimal && noThousands && written.size() <= kMaxNumeralLength;
}

void CheckWriting(Number value, Separators separators) {
  const std::string written = sizing::FormatFixed2(value, separators);
  fuzz::Require(fuzz::HasFixed2Form(written, separators.decimal),
                "a number was written in a form other than sign?digits,dd", written);
  const std::string_view word = ExpectedWord(value);
  fuzz::Require(
      word.empty() ? written != "+Inf" && written != "-Inf" && written != "Nan" : written == word,
      "infinity or not-a-number written with the wrong word", written);
  if (!IsFinite(value) || !CanReadBack(written, separators)) return;

  const std::optional<Number> readBack = sizing::ParseNumber(written, separators);
  fuzz::Require(readBack.has_value(), "a written number could not be read back", written);
  const long double exact = x87::FromNumber(value);
  const long double tolerance = 0.005L * (1 + 1e-15L) + std::fabs(exact) * 1e-18L;
  fuzz::Require(std::fabs(x87::FromNumber(*readBack) - exact) <= tolerance,
                "a written number reads back further than the rounding to hundredths", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const Separators separators = fuzz::ReadSeparators(input);
  const Number value = ReadValue(input);
  const std::string text = input.Rest();

  CheckReading(text, separators);
  CheckWriting(value, separators);
  if (const std::optional<Number> parsed = sizing::ParseNumber(text, separators)) {
    CheckWriting(*parsed, separators);
  }
  return 0;
}
