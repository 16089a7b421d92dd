#pragma once

#include <memory>
#include <string>
#include <utility>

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

// The rows to two writers, the table's output and the calculation sheets beside it, each row to
// both before the next. A row is prepared for the first: the second writes from its cells alone.
class BothWriters final : public RowWriter {
 public:
  BothWriters(std::unique_ptr<RowWriter> first, std::unique_ptr<RowWriter> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  void Prepare(TableRow& row) const override { first_->Prepare(row); }
  void Write(const TableRow& row) override {
    first_->Write(row);
    second_->Write(row);
  }
  void Finish() override {
    first_->Finish();
    second_->Finish();
  }

 private:
  std::unique_ptr<RowWriter> first_;
  std::unique_ptr<RowWriter> second_;
};

}  // namespace batch
