#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts of a table as a person wrote them, and counts written with the word form their number
// takes. Names and units are compared as the core folds them (sizing/folding.h).
namespace batch {

// The texts (strings or string views) in order, with the separator between each two.
template <typename Texts>
std::string Joined(const Texts& texts, std::string_view separator) {
  std::string joined;
  for (const auto& text : texts) {
    if (!joined.empty()) joined += separator;
    joined += text;
  }
  return joined;
}

// A unit cell's text as it was meant: a spreadsheet saving Windows-1251, which has no ², writes
// «кгс/см²» as «кгс/см?».
std::string UnitTextAsMeant(std::string_view text, bool windows1251);

// True when the text holds a Cyrillic letter.
bool HasCyrillic(std::string_view text);

// The number and the Russian form of the word that goes with it: the forms for one, for two to
// four and for five (строка, строки, строк), chosen by the number's last two digits.
struct WordForms {
  std::string_view one;
  std::string_view few;
  std::string_view many;
};
std::string Counted(std::uint64_t count, const WordForms& forms);

// The characters (code points) of UTF-8 text, and its first `most` of them.
std::size_t CharacterCount(std::string_view text);
std::string_view FirstCharacters(std::string_view text, std::size_t most);

// UTF-8 to and from Windows-1251. A character that Windows-1251 does not have becomes '?'; a
// byte it leaves undefined becomes U+FFFD.
std::string Utf8FromWindows1251(std::string_view text);
std::string Windows1251FromUtf8(std::string_view text);

}  // namespace batch
