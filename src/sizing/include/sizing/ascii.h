#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Digits and the letter case of ASCII words: the number words, and the names in a table's header
// and units. Only ASCII: std::tolower follows the C library's locale, a Turkish one has no plain
// lower case of 'I', and UTF-8 text must pass through byte for byte.
namespace sizing::ascii {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
  return lowered;
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace sizing::ascii
