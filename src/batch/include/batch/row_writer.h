#pragma once

#include <memory>
#include <utility>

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

// The rows to two writers, the table's output and the calculation sheets beside it, each row to
// both before the next.
class BothWriters final : public RowWriter {
 public:
  BothWriters(std::unique_ptr<RowWriter> first, std::unique_ptr<RowWriter> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  void Write(const Record& input, const RowResult& result) override {
    first_->Write(input, result);
    second_->Write(input, result);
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
