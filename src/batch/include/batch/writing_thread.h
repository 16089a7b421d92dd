#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/row_writer.h"
#include "batch/sized_rows.h"

namespace batch {

// Writes rows on a second thread while the caller reads and sizes the next ones. Reading with the
// sizing and writing take about as long as each other, so a large table is written in little more
// than the time of the slower half. Rows travel in batches from a fixed pool: memory stays flat
// however many rows there are, and the caller waits when the writer is a few batches behind.
//
// Only the calling thread reads the input, so an output error never leaves the program waiting
// for a thread blocked on input that does not end.
class WritingThread {
 public:
  explicit WritingThread(RowWriter& writer);
  // Abandons what is not written yet and waits for the thread.
  ~WritingThread();
  WritingThread(const WritingThread&) = delete;
  WritingThread& operator=(const WritingThread&) = delete;

  // Where the next row goes; Keep() hands it over once it is filled.
  SizedRecord& Slot() { return filling_->rows[filling_->count]; }
  // Throws the writer's OutputError once it has failed.
  void Keep();
  // Hands over the last rows and waits until all are written. Throws the writer's OutputError.
  void Finish();

 private:
  struct Batch {
    std::vector<SizedRecord> rows;
    std::size_t count = 0;
  };

  void WriteHandedOver();
  void HandOver(Batch* batch);
  Batch* TakeFree();
  void RethrowWritersError();

  RowWriter& writer_;
  std::vector<Batch> pool_;
  Batch* filling_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> free_;
  std::deque<Batch*> handedOver_;
  bool lastHandedOver_ = false;
  bool abandoned_ = false;
  std::exception_ptr writersError_;

  std::thread thread_;  // last: it starts once everything above is in place
};

}  // namespace batch
