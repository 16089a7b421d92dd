#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "sizing/sizing.h"

namespace report {

// What the report reads of the window: everything the sizing reads, plus the texts of the chosen
// units and the lines the sizing left in the result box.
class ReportHost : public sizing::SizingHost {
 public:
  virtual std::string UnitText(sizing::UnitList list) const = 0;
  virtual std::vector<std::string> ResultLines() const = 0;
};

// A report that could not be written or shown. The message is English, names the file and the reason,
// and reaches the user through the application's general error report.
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the inputs, runs the sizing again (its refusals show first), writes a new workbook into the
// user's documents folder and hands it to the desktop's spreadsheet application. Returns its path.
QString WriteReport(ReportHost& host, sizing::SizingState& state);

}  // namespace report
