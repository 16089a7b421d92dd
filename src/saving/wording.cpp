#include "saving/wording.h"

#include <atomic>

namespace saving {
namespace {

// Set once at start-up, before any thread saves; atomic all the same, as a seam tests may set.
std::atomic<Translation> translation{nullptr};

}  // namespace

void SetTranslation(Translation given) { translation = given; }

const char* Worded(const char* english) {
  const Translation translate = translation;
  return translate != nullptr ? translate(english) : english;
}

}  // namespace saving
