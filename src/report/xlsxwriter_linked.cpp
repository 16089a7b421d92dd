#include <xlsxwriter.h>

#include "report/xlsxwriter_library.h"
#include "saving/workbook_file.h"

namespace report {

// The page has no dynamic loader and the batch program nothing to gain from deferring the library:
// it is linked into them, so its functions are simply the library's own.
const XlsxWriter& LinkedXlsxWriter() {
  static const XlsxWriter functions{
      saving::LinkedXlsxCalls(), ::workbook_add_worksheet, ::workbook_add_format,
      ::workbook_set_properties, ::format_set_align,       ::worksheet_set_column,
      ::worksheet_write_string,  ::worksheet_merge_range,  ::format_set_text_wrap,
      ::format_set_bottom,       ::worksheet_set_row,      ::worksheet_set_paper,
      ::worksheet_set_portrait,  ::worksheet_fit_to_pages, ::worksheet_set_margins,
      ::worksheet_print_area,
  };
  return functions;
}

}  // namespace report
