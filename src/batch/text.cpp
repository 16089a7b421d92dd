/*
 * Converts text between UTF-8 and Windows-1251 and measures, cuts and words UTF-8 text. Both
 * conversions share one table for bytes 0x80 to 0xBF and plain arithmetic from 0xC0 on, so a
 * change to either mapping reaches both directions. Counting and cutting look only at bytes that
 * start a character and do not check that the text is well formed.
 */
#include "batch/text.h"

#include <algorithm>
#include <array>

#include "sizing/folding.h"
#include "sizing/number.h"

namespace batch {
namespace {

using sizing::NextCodePoint;

// Windows-1251's upper half up to А; from А (0xC0) on it is U+0410 to U+044F in order.
constexpr std::array<char32_t, 64> kWindows1251From0x80{
    U'\u0402', U'\u0403', U'\u201A', U'\u0453', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u20AC', U'\u2030', U'\u0409', U'\u2039', U'\u040A', U'\u040C', U'\u040B', U'\u040F',
    U'\u0452', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\uFFFD', U'\u2122', U'\u0459', U'\u203A', U'\u045A', U'\u045C', U'\u045B', U'\u045F',
    U'\u00A0', U'\u040E', U'\u045E', U'\u0408', U'\u00A4', U'\u0490', U'\u00A6', U'\u00A7',
    U'\u0401', U'\u00A9', U'\u0404', U'\u00AB', U'\u00AC', U'\u00AD', U'\u00AE', U'\u0407',
    U'\u00B0', U'\u00B1', U'\u0406', U'\u0456', U'\u0491', U'\u00B5', U'\u00B6', U'\u00B7',
    U'\u0451', U'\u2116', U'\u0454', U'\u00BB', U'\u0458', U'\u0405', U'\u0455', U'\u0457',
};
constexpr unsigned char kFirstCyrillicByte = 0xC0;
constexpr char32_t kFirstCyrillic = U'\u0410';
constexpr char32_t kLastCyrillic = U'\u044F';

// Not a UTF-8 continuation byte.
bool IsCharacterStart(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

// Windows-1251 has no ², so Windows1251FromUtf8 turns "кгс/см²" into "кгс/см?"; this puts the sign
// back. Every question mark is taken for a lost ², which suits unit texts only.
std::string UnitTextAsMeant(std::string_view text, bool windows1251) {
  std::string meant(text);
  if (!windows1251) return meant;
  constexpr std::string_view kLost = "?";
  for (std::size_t at = meant.find(kLost); at != std::string::npos; at = meant.find(kLost, at)) {
    meant.replace(at, kLost.size(), "²");
  }
  return meant;
}

bool HasCyrillic(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    // Ё (U+0401) and ё (U+0451) lie outside the run from А to я and need their own tests.
    if ((c >= kFirstCyrillic && c <= kLastCyrillic) || c == U'Ё' || c == U'ё') return true;
  }
  return false;
}

std::string Counted(std::uint64_t count, const WordForms& forms) {
  const std::uint64_t lastTwo = count % 100;
  const std::uint64_t last = count % 10;
  std::string_view form = forms.many;
  // Numbers ending in 11 to 14 keep the "many" form: 21 and 121 take "one", 22 takes "few", but
  // 111 and 12 take "many".
  if (lastTwo < 11 || lastTwo > 14) {
    if (last == 1) form = forms.one;
    if (last >= 2 && last <= 4) form = forms.few;
  }
  return std::to_string(count) + " " + std::string(form);
}

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsCharacterStart));
}

std::string_view FirstCharacters(std::string_view text, std::size_t most) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Cuts where the first surplus character starts, so no character is split: for "абв" and a
    // limit of 2 the third start is at byte 4, and four bytes remain. The result is a view into
    // the caller's text.
    if (IsCharacterStart(text[at]) && ++characters > most) return text.substr(0, at);
  }
  return text;
}

std::string Utf8FromWindows1251(std::string_view text) {
  std::string utf8;
  // Two bytes suit the Cyrillic letters; a sign such as € (byte 0x88) takes three, and the string
  // may still grow.
  utf8.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else if (byte >= kFirstCyrillicByte) {
      utf8 += sizing::EncodeUtf8(kFirstCyrillic + (byte - kFirstCyrillicByte));
    } else {
      utf8 += sizing::EncodeUtf8(kWindows1251From0x80[byte - 0x80]);
    }
  }
  return utf8;
}

std::string Windows1251FromUtf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c >= kFirstCyrillic && c <= kLastCyrillic) {
      bytes += static_cast<char>(kFirstCyrillicByte + (c - kFirstCyrillic));
    } else {
      const auto found = std::find(kWindows1251From0x80.begin(), kWindows1251From0x80.end(), c);
      // The position in the table gives the byte: № is at 57, hence 0xB9. U+FFFD fills the place
      // of the unassigned byte 0x98, so it must be refused although the search finds it.
      bytes += found == kWindows1251From0x80.end() || c == U'\uFFFD'
                   ? '?'
                   : static_cast<char>(0x80 + (found - kWindows1251From0x80.begin()));
    }
  }
  return bytes;
}

}  // namespace batch
