#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "batch/row_writer.h"
#include "batch/sized_rows.h"

namespace batch {

struct Tally {
  std::uint64_t rows = 0;
  std::uint64_t sized = 0;
};

// Where the rows read go to be sized and written, in input order and in flat memory: the caller
// reads each row into Slot() and hands it over with Keep(). Only the caller reads the input, so
// an output error never leaves the program waiting for a thread blocked on input that does not
// end; the writer is the only stage that runs one row after another.
class RowPipeline {
 public:
  virtual ~RowPipeline() = default;
  virtual SizedRecord& Slot() = 0;
  // Throws the writer's OutputError once it has failed.
  virtual void Keep() = 0;
  // Sizes and writes what is left and waits until all is written. Throws the writer's OutputError.
  virtual Tally Finish() = 0;
};

// The memory a row's texts hold beyond the row itself, which short texts do not need.
std::size_t BytesHeld(const SizedRecord& row);

// Rows keep the memory of their texts for the next ones, up to this much: a row or batch of rows
// that held more gives it back once written, since most rows are far smaller.
inline constexpr std::size_t kBytesKept = 128 * 1024;

// Sizes and writes each row as it is kept, on the caller's thread: for one core, and where the
// system starts no thread.
std::unique_ptr<RowPipeline> SerialPipeline(const SizedRows& rows, RowWriter& writer);

// Sizes rows on `workers` threads besides the caller's reading and one writing thread; one
// worker or fewer gives the serial pipeline, with no thread at all, and so does a system that
// refuses to start the writing thread and a first worker.
std::unique_ptr<RowPipeline> Pipeline(const SizedRows& rows, RowWriter& writer, unsigned workers);

// As many workers as the machine has cores.
unsigned WorkersForThisMachine();

}  // namespace batch
