#pragma once

#include "batch/csv_reader.h"
#include "batch/result_columns.h"
#include "batch/row_inputs.h"

namespace batch {

// Where sized rows go: a CSV stream or a workbook. The writer has the header row written when it
// is made.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // The input's fields, one per column of the header, then the result's cells. Throws OutputError.
  virtual void Write(const Record& input, const RowResult& result) = 0;
  // Completes the output. Throws OutputError when it cannot be written whole.
  virtual void Finish() = 0;
};

}  // namespace batch
