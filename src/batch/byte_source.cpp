/*
 * Hands out a text piece by piece, shortening the unread rest by each piece copied.
 */
#include "batch/byte_source.h"

#include <algorithm>

namespace batch {

std::size_t TextSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, rest_.size());
  std::copy_n(rest_.data(), count, buffer);
  rest_.remove_prefix(count);
  return count;
}

}  // namespace batch
