/*
 * Passes another source's bytes on as UTF-8. The constructor reads the first chunk ahead, settles
 * the encoding on it and keeps it decoded, so the first Read calls are served from that chunk.
 * Later chunks come through Refill and are converted the same way, without judging the encoding
 * again.
 */
#include "batch/encoding.h"

#include <algorithm>
#include <array>

#include "batch/csv_reader.h"
#include "batch/text.h"
#include "sizing/ascii.h"

namespace batch {
namespace {

// The longest UTF-8 sequence less one: a chunk may end inside a character.
constexpr std::size_t kLongestCut = 3;

// Well-formed UTF-8, but for a character that the end of the chunk cuts short.
bool IsUtf8Start(std::string_view chunk, bool whole) {
  if (IsUtf8(chunk)) return true;
  // At the true end of the input nothing can complete a cut character, so it counts as malformed.
  if (whole) return false;
  // A chunk ending in the first byte of a two-byte letter passes at cut = 1.
  for (std::size_t cut = 1; cut <= std::min(kLongestCut, chunk.size()); ++cut) {
    if (IsUtf8(chunk.substr(0, chunk.size() - cut))) return true;
  }
  return false;
}

// Spelled in lower case, since EncodingNamed lowers the name before comparing.
constexpr std::array<std::pair<std::string_view, Encoding>, 6> kEncodingNames{{
    {"utf-8", Encoding::Utf8},
    {"utf8", Encoding::Utf8},
    {"cp1251", Encoding::Windows1251},
    {"windows-1251", Encoding::Windows1251},
    {"win1251", Encoding::Windows1251},
    {"1251", Encoding::Windows1251},
}};

}  // namespace

DecodingSource::DecodingSource(ByteSource& source, std::optional<Encoding> given)
    : source_(source) {
  decoded_.resize(kReadChunkSize);
  std::size_t filled = 0;
  // A pipe may give less than asked, so reading goes on until the chunk is full or the input ends.
  while (filled < kReadChunkSize) {
    const std::size_t count = source_.Read(decoded_.data() + filled, kReadChunkSize - filled);
    if (count == 0) break;
    filled += count;
  }
  decoded_.resize(filled);
  // A given encoding is taken without looking at the bytes, and guessed_ stays false.
  if (given) {
    encoding_ = *given;
  } else if (!IsUtf8Start(decoded_, filled < kReadChunkSize)) {
    encoding_ = Encoding::Windows1251;
    guessed_ = true;
  }
  if (encoding_ == Encoding::Windows1251) decoded_ = Utf8FromWindows1251(decoded_);
}

// Overwrites decoded_, so it may run only when all of it has been handed out.
bool DecodingSource::Refill() {
  decoded_.resize(kReadChunkSize);
  const std::size_t count = source_.Read(decoded_.data(), kReadChunkSize);
  decoded_.resize(count);
  at_ = 0;
  if (encoding_ == Encoding::Windows1251) decoded_ = Utf8FromWindows1251(decoded_);
  return count > 0;
}

std::size_t DecodingSource::Read(char* buffer, std::size_t size) {
  // Compared with the decoded size, as Cyrillic letters grow from one byte to two.
  if (at_ == decoded_.size() && !Refill()) return 0;
  const std::size_t count = std::min(size, decoded_.size() - at_);
  std::copy_n(decoded_.data() + at_, count, buffer);
  at_ += count;
  return count;
}

std::optional<Encoding> EncodingNamed(std::string_view name) {
  const std::string lowered = sizing::ascii::Lowered(name);
  for (const auto& [known, encoding] : kEncodingNames) {
    if (lowered == known) return encoding;
  }
  return std::nullopt;
}

}  // namespace batch
