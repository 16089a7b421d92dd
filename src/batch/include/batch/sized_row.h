#pragma once

#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/result_columns.h"
#include "batch/row_inputs.h"
#include "report/workbook.h"

namespace batch {

// Sizes one row of the table with the core, as the window would size the same texts and units.
// Numbers are read with `decimal`; a blank (space, no-break or narrow no-break space) between
// groups of three digits of a figure's integer part is a thousands separator. A refusal's status
// is the window's message and the column and text it is about. A row whose field count differs
// from the header's (empty fields past the header's last column aside) is not sized: its status
// names its line.
RowResult SizeRow(const InputColumns& columns, const Record& row, char32_t decimal);

// The row's calculation sheet, as the window's Print gives the same inputs, its figures as the
// table writes them, for the object its name column names and dated `dateLine`; none for a row
// that is refused or faults.
std::optional<report::SheetContent> SizedSheet(const InputColumns& columns, const Record& row,
                                               char32_t decimal, const std::string& dateLine);

}  // namespace batch
