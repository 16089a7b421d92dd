#pragma once

// The program speaks the language that LANGUAGE or LC_MESSAGES asks for, through GNU gettext, as
// Debian's command-line programs do; English where no translation is installed. The web page,
// which has no message catalogues, has the Russian catalogue's texts compiled in (src/web).
#ifdef __EMSCRIPTEN__
namespace batch {
const char* Translated(const char* english);
inline const char* _(const char* english) { return Translated(english); }
}  // namespace batch
#else
#include <libintl.h>

namespace batch {
inline const char* _(const char* english) { return gettext(english); }
}  // namespace batch
#endif
