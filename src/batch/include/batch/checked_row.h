#pragma once

#include <array>
#include <cstddef>

#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/result_columns.h"
#include "batch/row_inputs.h"

// The rows of --check: an installed elevator of a known size and nozzle, checked with the core.
namespace batch {

// Checks one row of the table, its figures read as SizeRow reads them. The status of a complete
// check is one of kCheckedStatuses, of a refusal the core's message with the column and text it is
// about; a row that does not fit the header is not checked, and its status names its line.
RowResult CheckRow(const CheckColumns& columns, const Record& row, char32_t decimal);

}  // namespace batch
