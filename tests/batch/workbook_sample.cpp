// Writes a table's workbook with a given number of rows per sheet, so the test can see rows carry
// on to further sheets without writing a million of them.
// Usage: batch-workbook-sample INPUT.csv OUTPUT.xlsx ROWS_PER_SHEET

#include <cstdio>
#include <string>

#include "batch/errors.h"
#include "batch/file_source.h"
#include "batch/table.h"
#include "batch/workbook_writer.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: batch-workbook-sample INPUT.csv OUTPUT.xlsx ROWS_PER_SHEET\n", stderr);
    return 2;
  }
  try {
    batch::FileSource input(argv[1]);
    batch::Table rows(input, std::nullopt);
    const auto rowsPerSheet = static_cast<lxw_row_t>(std::stoul(argv[3]));
    rows.VisitColumns([&](const auto& columns) {
      batch::WorkbookWriter writer(argv[2], columns, rows.Decimal(), rowsPerSheet);
      batch::TableRow row;
      while (rows.Next(row)) writer.Write(row);
      writer.Finish();
    });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "batch-workbook-sample: %s\n", error.what());
    return 1;
  }
  return 0;
}
