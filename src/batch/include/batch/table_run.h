#pragma once

#include <cstddef>
#include <cstdint>

#include "batch/row_pipeline.h"
#include "batch/table.h"

namespace batch {

// Told of each row read, so that a front end can show how far a run has gone.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void RowsRead(std::uint64_t rows) = 0;
};

// The most bytes the reading of one row (or of the header, with the encoding's look ahead and the
// few short rows of a title above it) takes from its source: a source fed in pieces that holds
// this many bytes more than were read can give the next row without running dry in the middle of
// it.
inline constexpr std::size_t kMostBytesReadPerRow = 2 * 1024 * 1024;

// The run itself, whatever reads the bytes, wherever the rows are written and however many
// threads or workers calculate them: every row of the table through the pipeline, then the
// writer's completion. A source that is fed as its bytes arrive is read in steps, as far as it
// holds whole rows; others in one. Throws InputError, OutputError or the writer's SaveError; the
// caller then discards the output.
class TableRun {
 public:
  TableRun(Table& rows, RowPipeline& pipeline, RunProgress& progress)
      : rows_(rows), pipeline_(pipeline), progress_(progress) {}

  // Reads and hands over rows while `canRead()` says the source holds a whole next one. Returns
  // false once the table has ended.
  template <typename CanRead>
  bool ReadWhile(const CanRead& canRead) {
    while (canRead()) {
      if (!rows_.Read(pipeline_.RowToFill())) return false;
      pipeline_.Submit();
      progress_.RowsRead(++read_);
    }
    return true;
  }

  // Once the table has ended: waits for the pipeline's last rows and completes the output.
  Tally Finish(RowWriter& writer);

 private:
  Table& rows_;
  RowPipeline& pipeline_;
  RunProgress& progress_;
  std::uint64_t read_ = 0;
};

// A whole run on a source that is read as fast as it is asked.
Tally RunTable(Table& rows, RowPipeline& pipeline, RowWriter& writer, RunProgress& progress);

}  // namespace batch
