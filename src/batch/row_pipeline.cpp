#include "batch/row_pipeline.h"

namespace batch {
namespace {

class Serial final : public RowPipeline {
 public:
  Serial(const SizedRows& rows, RowWriter& writer) : rows_(rows), writer_(writer) {}

  SizedRecord& Slot() override { return row_; }
  void Keep() override {
    rows_.Size(row_);
    ++tally_.rows;
    if (row_.result.sized) ++tally_.sized;
    writer_.Write(row_.input, row_.result);
  }
  Tally Finish() override { return tally_; }

 private:
  const SizedRows& rows_;
  RowWriter& writer_;
  SizedRecord row_;
  Tally tally_;
};

}  // namespace

std::unique_ptr<RowPipeline> SerialPipeline(const SizedRows& rows, RowWriter& writer) {
  return std::make_unique<Serial>(rows, writer);
}

}  // namespace batch
