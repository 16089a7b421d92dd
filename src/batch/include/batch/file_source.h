#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/byte_source.h"

namespace batch {

// The path that names standard input, as the shell's tools take it.
inline constexpr std::string_view kStandardInput = "-";

// A file by its path, or standard input for kStandardInput.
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
