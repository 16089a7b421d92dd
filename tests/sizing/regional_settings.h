#pragma once

#include "sizing/number.h"

namespace sizing_test {

// The settings the program's own texts are written for.
inline constexpr sizing::Separators kCommaSpace{U',', U' '};
// English-speaking settings, under which the window's default texts are no numbers.
inline constexpr sizing::Separators kPointComma{U'.', U','};
// German-speaking settings: the point groups thousands.
inline constexpr sizing::Separators kCommaPoint{U',', U'.'};
// Arabic settings: both separators take two bytes in UTF-8.
inline constexpr sizing::Separators kArabic{U'\u066B', U'\u066C'};

}  // namespace sizing_test
