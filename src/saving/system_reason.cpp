/*
 * Words error numbers through one "C" locale, created at first use and kept.
 */
#include "saving/system_reason.h"

#include <locale.h>
#include <string.h>

namespace saving {

std::string SystemReason(int error) {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strerror_l(error, classic);
}

}  // namespace saving
