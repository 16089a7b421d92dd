#pragma once

#include <string>

#include "batch/csv_reader.h"
#include "batch/result_columns.h"
#include "batch/row_inputs.h"

namespace batch {

struct TableRow {
  Record input;
  RowResult result;
  // The row as the writer's Prepare left it for its Write (a CSV line, encoded).
  std::string prepared;
};

// Where sized rows go: a CSV stream or a workbook. The writer has the header row written when it
// is made.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // The part of writing a row that needs no other row (a CSV line's figures and quotes), done
  // where the row is calculated, by any number of threads at once: Write, the one stage that runs
  // row after row, then only puts it in its place.
  virtual void Prepare(TableRow& /*row*/) const {}
  // The input's fields, one per column of the header, then the result's cells, of a row Prepare
  // has been given. Throws OutputError.
  virtual void Write(const TableRow& row) = 0;
  // Completes the output. Throws OutputError when it cannot be written whole.
  virtual void Finish() = 0;
};

}  // namespace batch
