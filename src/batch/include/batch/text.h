#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts of a table as a person wrote them: names compared the way a reader would, and counts
// written with the word form their number takes.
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

// A name as a reader compares it: Latin and Cyrillic letters in lower case, ё as е, and every run
// of blanks (space, tab, no-break and narrow no-break space) as one space, none at the ends.
std::string FoldedName(std::string_view text);

// The same without any blanks or full stops, for unit spellings, which are written with and
// without them (м вод. ст., м.вод.ст., мвод.ст).
std::string FoldedUnit(std::string_view text);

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
