// The page has no message catalogues: the program's Russian catalogue is compiled into it, so the
// batch library's messages read on the page as the program prints them under a Russian locale.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "batch/translation.h"

namespace batch {
namespace {

struct Message {
  std::string_view english;
  const char* russian;
};

// Sorted by the English text.
constexpr Message kMessages[] = {
#include "russian_messages.inc"
};

}  // namespace

const char* Translated(const char* english) {
  const std::string_view key(english);
  const auto found = std::lower_bound(
      std::begin(kMessages), std::end(kMessages), key,
      [](const Message& message, std::string_view text) { return message.english < text; });
  return found != std::end(kMessages) && found->english == key ? found->russian : english;
}

}  // namespace batch
