#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sizing/number.h"

// What both fuzz targets share: reading their input bytes, the regional separators worth trying,
// and the form every written number must have.
namespace fuzz {

// Hands out the fuzzer's bytes front to back; once they run out every read gives zeros or an empty
// text, so any input, however short, describes a complete case.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  std::uint64_t Bytes(int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | Byte();
    return value;
  }

  // The text up to the next delimiter (which is consumed) or to the end of the input.
  std::string TextUntil(char delimiter) {
    const std::size_t end = rest_.find(delimiter);
    std::string text(rest_.substr(0, end));
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return text;
  }

  std::string Rest() {
    std::string rest(rest_);
    rest_ = {};
    return rest;
  }

 private:
  std::string_view rest_;
};

// Separators that regional settings actually use for groups and decimals; the space-like ones
// must behave as an ordinary space when reading.
inline constexpr char32_t kSpaceLikeSeparators[] = {U'\u00A0', U'\u2009', U'\u202F', U'\u2002',
                                                    U'\u2003'};
inline constexpr std::uint8_t kAnyCodePoint = 0xFF;
inline constexpr char32_t kCodePointLimit = 0x110000;

// One selector byte: 0..4 pick a space-like separator, 0xFF takes any code point from the next
// three bytes, and every other byte stands for itself, so ',', '.', ' ' and '\'' read plainly in
// the seed files.
inline char32_t ReadSeparator(InputReader& input) {
  const std::uint8_t selector = input.Byte();
  if (selector < std::size(kSpaceLikeSeparators)) return kSpaceLikeSeparators[selector];
  if (selector == kAnyCodePoint) return static_cast<char32_t>(input.Bytes(3) % kCodePointLimit);
  return selector;
}

inline sizing::Separators ReadSeparators(InputReader& input) {
  const char32_t decimal = ReadSeparator(input);
  const char32_t thousands = ReadSeparator(input);
  return {decimal, thousands};
}

inline bool IsSpaceLike(char32_t codePoint) {
  for (const char32_t space : kSpaceLikeSeparators) {
    if (space == codePoint) return true;
  }
  return false;
}

// UTF-8 as the window hands texts over; written here again so that the checks do not lean on the
// encoder they are checking.
inline std::string Utf8(char32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) return out += static_cast<char>(codePoint), out;
  int continuationBytes = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[continuationBytes] | (codePoint >> (6 * continuationBytes)));
  while (continuationBytes-- > 0) {
    out += static_cast<char>(0x80 | ((codePoint >> (6 * continuationBytes)) & 0x3F));
  }
  return out;
}

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// sign? digits separator digit digit, with no needless leading zero and no sign on a zero; or the
// words for the infinities and not-a-number. Read from the end, so that a separator which is itself
// a digit or a minus still has one reading.
inline bool HasFixed2Form(std::string_view text, char32_t decimalSeparator) {
  if (text == "+Inf" || text == "-Inf" || text == "Nan") return true;
  const std::string separator = Utf8(decimalSeparator);
  if (text.size() < separator.size() + 2) return false;
  const std::string_view decimals = text.substr(text.size() - 2);
  if (!IsAsciiDigit(decimals[0]) || !IsAsciiDigit(decimals[1])) return false;
  text.remove_suffix(2);
  if (!text.ends_with(separator)) return false;
  text.remove_suffix(separator.size());

  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (text.size() > 1 && text.front() == '0') return false;
  return !(negative && text == "0" && decimals == "00");
}

// A broken property: say what and stop, so libFuzzer keeps the input and the replay test fails.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "property broken: %.*s [%.*s]\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Require(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

}  // namespace fuzz
