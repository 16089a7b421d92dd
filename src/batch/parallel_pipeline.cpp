// The one file of the batch program that starts threads; the page, in Web Workers, has none and
// uses the serial pipeline.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/parallel_pipeline.h"

namespace batch {
namespace {

// Rows travel in batches from a fixed pool, so memory stays flat however many rows there are, and
// the reader waits when the others are a few batches behind.
constexpr std::size_t kRowsPerBatch = 512;
constexpr std::size_t kBatchesPerWorker = 3;

struct Batch {
  std::vector<SizedRecord> rows;
  std::size_t count = 0;
  bool calculated = false;
};

class Parallel final : public RowPipeline {
 public:
  Parallel(const SizedRows& rows, RowWriter& writer, unsigned workers)
      : rows_(rows), writer_(writer), pool_(workers * kBatchesPerWorker + 1) {
    for (Batch& batch : pool_) {
      batch.rows.resize(kRowsPerBatch);
      free_.push_back(&batch);
    }
    filling_ = TakeFree();
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { CalculateHandedOver(); });
    threads_.emplace_back([this] { WriteInOrder(); });
  }

  ~Parallel() override {
    {
      const std::lock_guard lock(mutex_);
      abandoned_ = true;
    }
    changed_.notify_all();
    Join();
  }

  SizedRecord& RowToFill() override { return filling_->rows[filling_->count]; }

  void Submit() override {
    if (++filling_->count < kRowsPerBatch) return;
    HandOver();
    filling_ = TakeFree();
  }

  Tally Finish() override {
    if (filling_->count > 0) HandOver();
    {
      const std::lock_guard lock(mutex_);
      lastHandedOver_ = true;
    }
    changed_.notify_all();
    Join();
    if (failure_) std::rethrow_exception(failure_);
    return tally_;
  }

 private:
  void Join() {
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  void HandOver() {
    {
      const std::lock_guard lock(mutex_);
      filling_->calculated = false;
      toSize_.push_back(filling_);
      inFlight_.push_back(filling_);
    }
    changed_.notify_all();
  }

  Batch* TakeFree() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    Batch* batch = free_.front();
    free_.pop_front();
    batch->count = 0;
    return batch;
  }

  bool Stopping() const { return abandoned_ || failure_; }

  void RecordFailure() {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    changed_.notify_all();
  }

  void CalculateHandedOver() {
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !toSize_.empty() || lastHandedOver_ || Stopping(); });
        if (Stopping() || toSize_.empty()) return;
        batch = toSize_.front();
        toSize_.pop_front();
      }
      try {
        for (std::size_t i = 0; i < batch->count; ++i) rows_.Calculate(batch->rows[i]);
      } catch (...) {
        return RecordFailure();
      }
      {
        const std::lock_guard lock(mutex_);
        batch->calculated = true;
      }
      changed_.notify_all();
    }
  }

  // The batches leave in the order they came: the oldest handed over is written first.
  void WriteInOrder() {
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] {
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
      {
        const std::lock_guard lock(mutex_);
        free_.push_back(batch);
      }
      changed_.notify_all();
    }
  }

  const SizedRows& rows_;
  RowWriter& writer_;
  std::vector<Batch> pool_;
  Batch* filling_ = nullptr;
  Tally tally_;  // the writer's alone until it has been joined

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> free_;
  std::deque<Batch*> toSize_;
  std::deque<Batch*> inFlight_;  // handed over and not yet written, oldest first
  bool lastHandedOver_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;

  std::vector<std::thread> threads_;  // last: they start once everything above is in place
};

}  // namespace

std::unique_ptr<RowPipeline> Pipeline(const SizedRows& rows, RowWriter& writer, unsigned workers) {
  if (workers <= 1) return SerialPipeline(rows, writer);
  return std::make_unique<Parallel>(rows, writer, workers);
}

unsigned WorkersForThisMachine() { return std::max(1U, std::thread::hardware_concurrency()); }

}  // namespace batch
