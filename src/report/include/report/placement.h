#pragma once

#include <QString>

namespace report {

// The documents folder of the user (`xdg-user-dir DOCUMENTS`, or the home folder when it names
// none). Throws ReportError when HOME does not name an existing folder: without a home there is no
// place of the user's to write to, and guessing one (the root folder) would be worse than saying
// so.
QString UsersDocumentsFolder();

// The folder itself, created when it is missing; only the folder itself, never the folders that
// would hold it. Throws ReportError naming it when it cannot be.
void MakeFolder(const QString& folder);

// The folder of the sheets of refused sizings, `$XDG_CACHE_HOME/elevator-sizer` (by default
// ~/.cache/elevator-sizer), created with the folders that hold it when missing. Such a sheet holds
// only what the user typed and is opened at once; it has no place among the user's documents.
// Throws ReportError naming it when it cannot be made.
QString RefusedSheetsFolder();

// Removes the sheets the program left in that folder at an earlier start; they were opened then.
// Quietly leaves what it cannot remove: nothing the user asked for depends on it.
void RemoveOldRefusedSheets();

// Removes what Prints that a kill or a power cut ended left hidden in the folders Print writes to
// (see saving::RemoveStaleSaves), and nothing else. Quietly leaves what it cannot remove.
void RemoveStaleSaves();

}  // namespace report
