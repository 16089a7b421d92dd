#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace batch {

// The texts in order, with the separator between each two.
inline std::string Joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += separator;
    joined += text;
  }
  return joined;
}

}  // namespace batch
