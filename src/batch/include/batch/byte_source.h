#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace batch {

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

// A file by its path, or standard input for "-".
class FileSource final : public ByteSource {
 public:
  // Throws InputError with the system's reason when the file cannot be opened.
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override;

  std::uint64_t BytesRead() const { return bytesRead_; }
  // Known for a regular file only.
  std::optional<std::uint64_t> Size() const { return size_; }

 private:
  int descriptor_;
  bool owned_;
  std::uint64_t bytesRead_ = 0;
  std::optional<std::uint64_t> size_;
};

}  // namespace batch
