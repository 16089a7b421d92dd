#pragma once

#include <cstddef>
#include <string_view>

namespace batch {

// The bytes a reader asks its source for at a time.
inline constexpr std::size_t kReadChunkSize = 64 * 1024;

// Where the bytes of a CSV table come from. The reader pulls them in chunks, so a file of any size
// is read in constant memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `size` bytes and returns how many; 0 only at the end. Throws InputError when the
  // bytes cannot be read.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A text in memory, for tests and fuzz targets.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : rest_(text) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view rest_;
};

}  // namespace batch
