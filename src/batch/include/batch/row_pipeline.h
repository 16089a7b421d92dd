#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "batch/row_writer.h"
#include "batch/table.h"

namespace batch {

// What became of the rows written: how many, how many of them reached their verdict (sized, or
// checked, as the calculation is), and how many of those failed a design check.
struct Tally {
  std::uint64_t rows = 0;
  std::uint64_t completed = 0;
  std::uint64_t checksFailed = 0;
};

// Writes a calculated row and counts it: the one place where rows leave a run.
void WriteCounted(RowWriter& writer, const TableRow& row, Tally& tally);

// Calculates a row and has the writer prepare it: what any number of threads may do at once,
// each on a row of its own.
void CalculateForWriter(const Table& rows, const RowWriter& writer, TableRow& row);

// Where the rows read go to be calculated and written, in input order and in flat memory: the
// caller reads each row into RowToFill() and hands it over with Submit(). Only the caller reads
// the input, so an output error never leaves the program waiting for a thread blocked on input
// that does not end; the writer is the only stage that runs one row after another.
class RowPipeline {
 public:
  virtual ~RowPipeline() = default;
  virtual TableRow& RowToFill() = 0;
  // Throws the writer's OutputError once it has failed.
  virtual void Submit() = 0;
  // Calculates and writes what is left and waits until all is written. Throws the writer's
  // OutputError.
  virtual Tally Finish() = 0;
};

// The memory a row's input texts hold beyond the row itself, which short texts do not need. The
// line its writer prepares from them is not counted: it grows with them, and counting it would
// count every row of ordinary length.
std::size_t BytesHeld(const TableRow& row);

// Rows keep the memory of their texts for the next ones, up to this much: a row or batch of rows
// that held more gives it back once written, since most rows are far smaller.
inline constexpr std::size_t kBytesKept = 128 * 1024;

// Calculates and writes each row as it is submitted, on the caller's thread: for one core, where
// the system starts no thread, and for the page's Web Workers.
std::unique_ptr<RowPipeline> SerialPipeline(const Table& rows, RowWriter& writer);

}  // namespace batch
