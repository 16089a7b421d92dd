#pragma once

#include <QUrl>

#include "report/report.h"

namespace report {

// Hands the file to the desktop's opener, xdg-open, and returns at once: the opener may run as long
// as the application it starts, and the window must go on meanwhile. False when it cannot be
// started. Once it has ended, `exited` runs from the event loop with whether it succeeded; it
// fails when no application takes the file's type.
bool StartOpener(const QUrl& file, OpenerExited exited);

}  // namespace report
