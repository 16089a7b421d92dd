#pragma once

// The program speaks the language that LANGUAGE or LC_MESSAGES asks for, through GNU gettext, as
// Debian's command-line programs do; English where no translation is installed. The web page,
// which has no message catalogues, keeps the English texts and words its own.
#ifdef __EMSCRIPTEN__
namespace batch {
inline const char* _(const char* english) { return english; }
}  // namespace batch
#else
#include <libintl.h>

namespace batch {
inline const char* _(const char* english) { return gettext(english); }
}  // namespace batch
#endif
