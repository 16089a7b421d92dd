#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace web {

// Bytes handed to the page: a Uint8Array of its own, which may be transferred to another thread.
inline emscripten::val ArrayOf(std::string_view bytes) {
  return emscripten::val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())))
      .call<emscripten::val>("slice");
}

// Bytes from the page: a Uint8Array's, copied into the module's memory.
inline std::string BytesOf(const emscripten::val& array) {
  std::string bytes(array["length"].as<std::size_t>(), '\0');
  emscripten::val(
      emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
      .call<void>("set", array);
  return bytes;
}

}  // namespace web
