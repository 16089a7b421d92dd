#pragma once

#include <optional>
#include <string>

#include "batch/byte_source.h"

namespace batch {

// The two encodings Russian spreadsheets save CSV in: UTF-8 («CSV UTF-8»), and Windows-1251,
// which the classic «CSV (разделители — точки с запятой)» of a Russian Windows writes.
enum class Encoding { Utf8, Windows1251 };

// The input's bytes as UTF-8, whatever its encoding. Unless one is given, the encoding is judged
// on the first chunk of the input: Windows-1251 when it is not UTF-8. Cyrillic text in
// Windows-1251 is practically never well-formed UTF-8, and a table's first lines, its header
// among them, hold enough of it.
class DecodingSource final : public ByteSource {
 public:
  DecodingSource(ByteSource& source, std::optional<Encoding> given);

  Encoding Encoded() const { return encoding_; }
  // True when the encoding was judged rather than given, and judged to be Windows-1251.
  bool Guessed() const { return guessed_; }

  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  bool Refill();

  ByteSource& source_;
  Encoding encoding_ = Encoding::Utf8;
  bool guessed_ = false;
  std::string decoded_;
  std::size_t at_ = 0;
};

// Parses --encoding: utf-8 or cp1251, in any letter case, with a few usual spellings.
std::optional<Encoding> EncodingNamed(std::string_view name);

}  // namespace batch
