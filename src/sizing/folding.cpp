/*
 * Reduces names and units to one spelling, so that texts differing in case, blanks or ё compare
 * equal. Both public folds share one loop over code points; a unit also loses its blanks and dots.
 */
#include "sizing/folding.h"

#include <algorithm>

#include "sizing/number.h"

namespace sizing {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u202F'; }

char32_t Folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c >= U'А' && c <= U'Я') return c - U'А' + U'а';
  if (c == U'Ё' || c == U'ё') return U'е';
  return c;
}

std::string Fold(std::string_view text, bool keepBlanks) {
  std::string folded;
  bool blankPending = false;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    if (IsBlank(c)) {
      // A blank is only noted here and written before the next character, so runs shrink to one
      // and those at either end vanish: "  A  b " folds to "a b".
      blankPending = keepBlanks && !folded.empty();
      continue;
    }
    if (!keepBlanks && c == U'.') continue;
    if (blankPending) folded += ' ';
    blankPending = false;
    folded += EncodeUtf8(Folded(c));
  }
  return folded;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  length = std::min(length, text.size() - at);
  // Keeps the lead byte's payload: 5 bits for length 2, 4 for 3, 3 for 4. Bytes aren't validated,
  // and at must be inside the text.
  char32_t codePoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  at += length;
  return codePoint;
}

std::string FoldedName(std::string_view text) { return Fold(text, true); }

std::string FoldedUnit(std::string_view text) { return Fold(text, false); }

std::vector<std::string_view> Alternatives(std::string_view names) {
  std::vector<std::string_view> texts;
  for (std::size_t at = 0; at < names.size();) {
    // The views point into names, which must outlive them.
    const std::size_t end = std::min(names.find('|', at), names.size());
    texts.push_back(names.substr(at, end - at));
    at = end + 1;
  }
  return texts;
}

}  // namespace sizing
