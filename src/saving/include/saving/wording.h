#pragma once

// The saving's texts are English, as the window's error report is. A front end that speaks its
// user's language hands over its translation of them once at its start: the batch program its
// gettext catalogue, whose po/ru.po words them too.
namespace saving {

using Translation = const char* (*)(const char* english);

// Until it is called again; nullptr gives English back.
void SetTranslation(Translation translation);

// The text in the language set, English by default.
const char* Worded(const char* english);

}  // namespace saving
