// The one file of the batch program that starts threads; the page, in Web Workers, has none and
// uses the serial pipeline's calculation.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/parallel_pipeline.h"

namespace batch {
namespace {

// Rows travel in batches from a fixed pool, so memory stays flat however many rows there are, and
// the reader waits when the others are a few batches behind. A batch takes rows up to a count or
// a size, whichever comes first, and the rows read and not yet written are held to a size too,
// whatever the number of threads: rows of a few hundred bytes never reach it, while a table of
// very long rows has as little of it in memory with many threads as with one.
constexpr std::size_t kRowsPerBatch = 512;
constexpr std::size_t kBatchesPerWorker = 3;
constexpr std::size_t kBytesInFlight = 1024 * 1024;
// The address space a run keeps for itself beyond its threads' stacks.
constexpr std::size_t kHeadroom = 64 * 1024 * 1024;

struct Batch {
  std::vector<TableRow> rows;  // grown as rows come, so an idle part of the pool costs nothing
  std::size_t count = 0;
  std::size_t bytes = 0;  // held by its rows
  bool calculated = false;
};

class Parallel final : public RowPipeline {
 public:
  Parallel(const Table& rows, RowWriter& writer, unsigned workers)
      : rows_(rows), writer_(writer), pool_(workers * kBatchesPerWorker + 1) {
    for (Batch& batch : pool_) free_.push_back(&batch);
    filling_ = TakeFree();
    threads_.reserve(workers + 1);
    if (!Start([this] { WriteInOrder(); })) return;
    for (unsigned started = 0; started < workers; ++started) {
      if (!Start([this] { CalculateHandedOver(); })) break;
    }
  }

  // The writer and at least one worker run; without them the serial pipeline does the work.
  bool Started() const { return threads_.size() >= 2; }

  ~Parallel() override {
    {
      const std::lock_guard lock(mutex_);
      abandoned_ = true;
    }
    NotifyEveryone();
    Join();
  }

  TableRow& RowToFill() override {
    if (filling_->count == filling_->rows.size()) filling_->rows.emplace_back();
    return filling_->rows[filling_->count];
  }

  void Submit() override {
    filling_->bytes += BytesHeld(filling_->rows[filling_->count]);
    if (++filling_->count < kRowsPerBatch && filling_->bytes < kBytesKept) return;
    HandOver();
    filling_ = TakeFree();
  }

  Tally Finish() override {
    if (filling_->count > 0) HandOver();
    {
      const std::lock_guard lock(mutex_);
      lastHandedOver_ = true;
    }
    NotifyEveryone();
    Join();
    if (failure_) std::rethrow_exception(failure_);
    return tally_;
  }

 private:
  // A thread the system refuses (too many threads, or no memory left for another stack) means
  // fewer threads, not a failed run. So does one that would leave the run too little address
  // space of its own: a stack that took the last of it would leave the rows none to be read into,
  // and the run would end out of memory instead. The headroom is reserved, never touched, while
  // the thread starts.
  template <typename Work>
  bool Start(Work work) {
    const std::unique_ptr<char[]> headroom(new (std::nothrow) char[kHeadroom]);
    if (!headroom) return false;
    try {
      threads_.emplace_back(work);
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  void Join() {
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  void HandOver() {
    {
      const std::lock_guard lock(mutex_);
      filling_->calculated = false;
      bytesInFlight_ += filling_->bytes;
      toSize_.push_back(filling_);
      inFlight_.push_back(filling_);
    }
    handedOver_.notify_one();
  }

  Batch* TakeFree() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock,
                [this] { return (!free_.empty() && bytesInFlight_ < kBytesInFlight) || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    Batch* batch = free_.front();
    free_.pop_front();
    batch->count = 0;
    batch->bytes = 0;
    return batch;
  }

  bool Stopping() const { return abandoned_ || failure_; }

  void NotifyEveryone() {
    handedOver_.notify_all();
    calculated_.notify_all();
    freed_.notify_all();
  }

  void RecordFailure() {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    NotifyEveryone();
  }

  void CalculateHandedOver() {
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        handedOver_.wait(lock,
                         [this] { return !toSize_.empty() || lastHandedOver_ || Stopping(); });
        if (Stopping() || toSize_.empty()) return;
        batch = toSize_.front();
        toSize_.pop_front();
      }
      try {
        for (std::size_t i = 0; i < batch->count; ++i)
          CalculateForWriter(rows_, writer_, batch->rows[i]);
      } catch (...) {
        return RecordFailure();
      }
      {
        const std::lock_guard lock(mutex_);
        batch->calculated = true;
      }
      calculated_.notify_one();
    }
  }

  // The batches leave in the order they came: the oldest handed over is written first.
  void WriteInOrder() {
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        calculated_.wait(lock, [this] {
          return (!inFlight_.empty() && inFlight_.front()->calculated) ||
                 (lastHandedOver_ && inFlight_.empty()) || Stopping();
        });
        if (Stopping() || inFlight_.empty()) return;
        batch = inFlight_.front();
        inFlight_.pop_front();
      }
      try {
        for (std::size_t i = 0; i < batch->count; ++i)
          WriteCounted(writer_, batch->rows[i], tally_);
      } catch (...) {
        return RecordFailure();
      }
      // Rows keep their memory for the next ones, unless they took much more than most rows do.
      if (batch->bytes >= kBytesKept) batch->rows = {};
      {
        const std::lock_guard lock(mutex_);
        bytesInFlight_ -= batch->bytes;
        free_.push_back(batch);
      }
      freed_.notify_one();
    }
  }

  const Table& rows_;
  RowWriter& writer_;
  std::vector<Batch> pool_;
  Batch* filling_ = nullptr;
  Tally tally_;  // the writer's alone until it has been joined

  std::mutex mutex_;
  // Each wakes only the threads that wait for it: the workers, the writer, the reader.
  std::condition_variable handedOver_;
  std::condition_variable calculated_;
  std::condition_variable freed_;
  std::deque<Batch*> free_;
  std::deque<Batch*> toSize_;
  std::deque<Batch*> inFlight_;    // handed over and not yet written, oldest first
  std::size_t bytesInFlight_ = 0;  // of the batches handed over and not yet written
  bool lastHandedOver_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;

  std::vector<std::thread> threads_;  // last: they start once everything above is in place
};

}  // namespace

std::unique_ptr<RowPipeline> Pipeline(const Table& rows, RowWriter& writer, unsigned workers) {
  if (workers > 1) {
    auto parallel = std::make_unique<Parallel>(rows, writer, workers);
    if (parallel->Started()) return parallel;
  }
  return SerialPipeline(rows, writer);
}

}  // namespace batch
