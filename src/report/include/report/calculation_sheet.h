#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "report/workbook.h"
#include "report/xlsxwriter_library.h"
#include "saving/workbook_file.h"

namespace report {

// A workbook of calculation sheets being written: the desktop's and the page's one sheet, or the
// batch's one per building. Owns the workbook until Close(), so a failure half-way frees it
// without writing a file. Errors name the folder, not the file: the file is a hidden temporary one
// until the workbook is complete.
class CalculationWorkbook {
 public:
  // The file records `created` as its creation time, so equal content gives equal bytes. `xlsx`
  // is the library as the program binds it.
  CalculationWorkbook(const XlsxWriter& xlsx, const std::string& path, std::time_t created);

  // One calculation sheet, named `name` (a name the spreadsheet accepts, unique in the workbook).
  void AddSheet(std::string_view name, const SheetContent& content);

  // For sheets of another kind that a front end writes itself, with the library as it links it.
  lxw_workbook* Book() const { return file_.Book(); }
  saving::WorkbookFile& File() { return file_; }

  // Writes the file and checks it came out whole; throws saving::SaveError otherwise.
  void Close();

 private:
  const XlsxWriter& xlsx_;
  saving::WorkbookFile file_;
};

}  // namespace report
