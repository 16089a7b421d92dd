/*
 * Reads bytes straight from a file descriptor, counting them as they pass and noting a regular
 * file's size at the start.
 */
#include "batch/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/errors.h"
#include "batch/translation.h"

namespace batch {

FileSource::FileSource(const std::string& path)
    : descriptor_(STDIN_FILENO), owned_(path != kStandardInput) {
  if (owned_) {
    descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) throw InputError(_("cannot open: ") + std::string(std::strerror(errno)));
  }
  struct stat status {};
  if (fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
    size_ = static_cast<std::uint64_t>(status.st_size);
  }
}

FileSource::~FileSource() {
  // Standard input was not opened here, so it is left open.
  if (owned_) close(descriptor_);
}

std::size_t FileSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = read(descriptor_, buffer, size);
    if (count >= 0) {
      bytesRead_ += static_cast<std::uint64_t>(count);
      return static_cast<std::size_t>(count);
    }
    // A signal that interrupts read before any byte arrives sets EINTR, and the read is simply
    // tried again.
    if (errno != EINTR) throw InputError(_("cannot read: ") + std::string(std::strerror(errno)));
  }
}

}  // namespace batch
