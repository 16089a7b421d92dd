#include "report/classic_locale.h"

#include <locale.h>

#include "report/error.h"

namespace report {
namespace {

// Made once and kept for the life of the program; "C" is always there.
locale_t Classic() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (classic == static_cast<locale_t>(nullptr)) throw ReportError("The C locale is missing");
  return classic;
}

}  // namespace

ClassicNumbersOnThisThread::ClassicNumbersOnThisThread() : previous_(uselocale(Classic())) {}

ClassicNumbersOnThisThread::~ClassicNumbersOnThisThread() {
  uselocale(static_cast<locale_t>(previous_));
}

}  // namespace report
