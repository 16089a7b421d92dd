#pragma once

#include <QString>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace report_test {

// One cell as an independent reader sees it. `text` is empty for a cell without a value.
struct CellDump {
  std::string text;
  std::string type;        // "s" for a string; anything else means the text was not kept as text
  std::string horizontal;  // "center", "left", "right", or empty for the default
  std::vector<std::string> otherFormatting;

  bool operator==(const CellDump&) const = default;
};

struct SheetDump {
  std::vector<std::string> sheets;
  std::map<std::string, double> widths;  // in characters, as a spreadsheet shows them
  std::vector<std::string> customRowHeights;
  std::vector<std::string> merged;
  std::map<std::string, CellDump> cells;  // every cell with a value or a format, by address
};

// Reads the workbook with openpyxl in Debian's own Python. Fails the current test when it cannot.
SheetDump ReadWorkbook(const QString& path);

void PrintTo(const CellDump& cell, std::ostream* out);

}  // namespace report_test
