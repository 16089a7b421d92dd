/*
 * Runs the table on the calling thread: each submitted row is calculated, prepared, counted and
 * written before Submit returns, so one TableRow serves the whole run.
 */
#include "batch/row_pipeline.h"

namespace batch {
namespace {

class Serial final : public RowPipeline {
 public:
  Serial(const Table& rows, RowWriter& writer) : rows_(rows), writer_(writer) {}

  TableRow& RowToFill() override { return row_; }
  void Submit() override {
    CalculateForWriter(rows_, writer_, row_);
    WriteCounted(writer_, row_, tally_);
    // Reusing the row keeps its strings' memory for the next one; a row that has grown too large
    // is replaced so that it does not hold that memory until the end.
    if (BytesHeld(row_) >= kBytesKept) row_ = {};
  }
  Tally Finish() override { return tally_; }

 private:
  const Table& rows_;
  RowWriter& writer_;
  TableRow row_;
  Tally tally_;
};

}  // namespace

void WriteCounted(RowWriter& writer, const TableRow& row, Tally& tally) {
  ++tally.rows;
  if (row.result.sized) ++tally.completed;
  if (row.result.checksFailed) ++tally.checksFailed;
  writer.Write(row);
}

void CalculateForWriter(const Table& rows, const RowWriter& writer, TableRow& row) {
  rows.Calculate(row);
  writer.Prepare(row);
}

std::size_t BytesHeld(const TableRow& row) {
  static const std::size_t inside = std::string().capacity();  // a short text's, in the string
  std::size_t bytes = 0;
  for (const std::string& field : row.input.fields) {
    // Short texts live inside the string object and add nothing.
    if (field.capacity() > inside) bytes += field.capacity();
  }
  return bytes;
}

std::unique_ptr<RowPipeline> SerialPipeline(const Table& rows, RowWriter& writer) {
  return std::make_unique<Serial>(rows, writer);
}

}  // namespace batch
