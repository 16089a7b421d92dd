#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts a person typed, compared the way a reader would: the names of units, sizes and columns.
namespace sizing {

// A name as a reader compares it: Latin and Cyrillic letters in lower case, ё as е, and every run
// of blanks (space, tab, no-break and narrow no-break space) as one space, none at the ends.
std::string FoldedName(std::string_view text);

// The same without any blanks or full stops, for unit spellings, which are written with and
// without them (м вод. ст., м.вод.ст., мвод.ст).
std::string FoldedUnit(std::string_view text);

// The names a table's text lists with '|' between them, as the unit and input tables write them.
std::vector<std::string_view> Alternatives(std::string_view names);

// The code point at `at` of well-formed UTF-8, and where the next one starts.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace sizing
