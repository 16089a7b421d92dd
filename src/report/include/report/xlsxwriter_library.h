#pragma once

#include <xlsxwriter.h>

#include "saving/workbook_file.h"

namespace report {

// The functions of libxlsxwriter that the workbook writer calls. The library, with the zip and
// cryptography libraries it needs (some 5 MB), is loaded at the first Print instead of at start-up:
// loading it made the window appear measurably later, for a command many sessions never use.
struct XlsxWriter {
  saving::XlsxCalls book;  // starting and ending a workbook
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_set_properties) workbook_set_properties;
  decltype(&::format_set_align) format_set_align;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_merge_range) worksheet_merge_range;
  decltype(&::format_set_text_wrap) format_set_text_wrap;
  decltype(&::format_set_bottom) format_set_bottom;
  decltype(&::worksheet_set_row) worksheet_set_row;
  decltype(&::worksheet_set_paper) worksheet_set_paper;
  decltype(&::worksheet_set_portrait) worksheet_set_portrait;
  decltype(&::worksheet_fit_to_pages) worksheet_fit_to_pages;
  decltype(&::worksheet_set_margins) worksheet_set_margins;
  decltype(&::worksheet_print_area) worksheet_print_area;
};

// Loads the library at the first call and keeps it. Throws ReportError naming the library when it
// cannot be loaded or lacks one of the functions; a later call tries again. The window's, in the
// report library.
const XlsxWriter& LoadXlsxWriter();

// The library's functions as linked into the program: the batch's and the page's, in
// report_linked.
const XlsxWriter& LinkedXlsxWriter();

}  // namespace report
