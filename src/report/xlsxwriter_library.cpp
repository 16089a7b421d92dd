/*
 * Opens the spreadsheet library at run time and keeps one table of its functions for the process.
 * The first call of LoadXlsxWriter looks up each function by its exported name; later calls return
 * the same table. A library that will not open or lacks one of them ends in a ReportError, so
 * callers never get a partly filled table.
 */
#include "report/xlsxwriter_library.h"

#include <dlfcn.h>

#include <string>

#include "report/error.h"

namespace report {
namespace {

// The file name the linker would have recorded for the library, found by the build.
constexpr const char* kLibrary = XLSXWRITER_LIBRARY;

[[noreturn]] void Fail(const std::string& reason) {
  throw ReportError(std::string("Cannot load the spreadsheet library ") + kLibrary + ": " + reason);
}

template <class Function>
void Find(void* library, const char* name, Function& function) {
  // The field supplies the type and dlsym matches the name alone, so the string and the field
  // passed must belong to the same function.
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) Fail(std::string("it has no function ") + name);
}

// Never unloaded: the program may print again.
XlsxWriter Load() {
  // RTLD_NOW resolves the library's own undefined functions here, so a missing dependency shows up
  // now and not halfway through a report.
  void* const library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) Fail(dlerror());
  XlsxWriter functions{};
  Find(library, "workbook_new_opt", functions.book.workbook_new_opt);
  Find(library, "workbook_close", functions.book.workbook_close);
  Find(library, "lxw_workbook_free", functions.book.lxw_workbook_free);
  Find(library, "lxw_strerror", functions.book.lxw_strerror);
  Find(library, "workbook_add_worksheet", functions.workbook_add_worksheet);
  Find(library, "workbook_add_format", functions.workbook_add_format);
  Find(library, "workbook_set_properties", functions.workbook_set_properties);
  Find(library, "format_set_align", functions.format_set_align);
  Find(library, "worksheet_set_column", functions.worksheet_set_column);
  Find(library, "worksheet_write_string", functions.worksheet_write_string);
  Find(library, "worksheet_merge_range", functions.worksheet_merge_range);
  Find(library, "format_set_text_wrap", functions.format_set_text_wrap);
  Find(library, "format_set_bottom", functions.format_set_bottom);
  Find(library, "worksheet_set_row", functions.worksheet_set_row);
  Find(library, "worksheet_set_paper", functions.worksheet_set_paper);
  Find(library, "worksheet_set_portrait", functions.worksheet_set_portrait);
  Find(library, "worksheet_fit_to_pages", functions.worksheet_fit_to_pages);
  Find(library, "worksheet_set_margins", functions.worksheet_set_margins);
  Find(library, "worksheet_print_area", functions.worksheet_print_area);
  return functions;
}

}  // namespace

const XlsxWriter& LoadXlsxWriter() {
  // Initialised once even when threads race; if Load throws, the table stays unset and the next
  // call tries again.
  static const XlsxWriter functions = Load();
  return functions;
}

}  // namespace report
