#include "batch/errors.h"

#include <cerrno>
#include <cstring>

namespace batch {

OutputError WriteFailure() {
  return OutputError(std::string("cannot write: ") + std::strerror(errno));
}

}  // namespace batch
