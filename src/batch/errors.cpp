#include "batch/errors.h"

#include <cerrno>
#include <cstring>

#include "batch/translation.h"

namespace batch {

OutputError WriteFailure() {
  return OutputError(_("cannot write: ") + std::string(std::strerror(errno)));
}

}  // namespace batch
