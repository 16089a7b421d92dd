#pragma once

#include <emscripten/val.h>

#include <string>

namespace web {

// A JavaScript array of the texts, each a string.
template <typename Texts>
emscripten::val ArrayOfTexts(const Texts& texts) {
  emscripten::val array = emscripten::val::array();
  for (const auto& text : texts) array.call<void>("push", std::string(text));
  return array;
}

}  // namespace web
