#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "report/error.h"
#include "sizing/sizing.h"

namespace report {

// What the report reads of the window: everything the sizing reads, plus the texts of the chosen
// units.
class ReportHost : public sizing::SizingHost {
 public:
  virtual std::string UnitText(sizing::UnitList list) const = 0;
  // Shows what the report's run of the sizing found besides its lines, as after Select. Called as
  // soon as the sizing has run, so a workbook that cannot be written hides none of it; a host that
  // shows no more than the lines ignores it.
  virtual void ShowSizingOutcome(const sizing::SizingOutcome& /*outcome*/) {}
};

// Runs from the event loop once the opener of a file has ended, with whether it took the file.
using OpenerExited = std::function<void(bool succeeded)>;

// What the report reaches outside the program for. SystemSurroundings() gives the real ones; tests
// replace single members to pin the clock, the folder and the opener.
struct Surroundings {
  std::function<QDateTime()> now;
  // The user's regional settings, which give the formats of the date line.
  std::function<QLocale()> locale;
  // Throw ReportError when there is no usable home folder to put it in. A report with results
  // goes to the documents, one of a refused sizing, the inputs alone, to the cache.
  std::function<QString()> documentsFolder;
  std::function<QString()> refusedSheetsFolder;
  // Hands a file to the desktop and returns at once; false when no application could be started
  // for it. One that starts may still give up later, and says so through `exited`.
  std::function<bool(const QUrl& file, OpenerExited exited)> open;
};

Surroundings SystemSurroundings();

// Shows an error that comes after WriteReport has returned: the opener gave up on the saved file.
using LateErrorReport = std::function<void(const ReportError&)>;

// Reads the inputs, runs the sizing again (its refusals show first), writes a new workbook into the
// user's documents folder, or the cache folder when the sizing stopped early, and hands it to the
// desktop's spreadsheet application. Returns its path. A workbook is saved only when it came out
// whole; every failure throws ReportError naming the folder or the file and the reason.
QString WriteReport(ReportHost& host, sizing::SizingState& state, const Surroundings& surroundings,
                    const LateErrorReport& reportLater);

}  // namespace report
