/*
 * Writes rows on a second thread while the caller fills the next ones. A fixed pool of batches
 * circulates: Keep fills one and hands it over, the thread writes it and returns it to the free
 * list. With all batches in use the caller waits, which bounds the rows held to 4 × 512 = 2048.
 * Finish must be called to get the last rows written and a late error reported; destruction
 * without it drops the batches still queued.
 */
#include "batch/writing_thread.h"

namespace batch {
namespace {

constexpr std::size_t kRowsPerBatch = 512;
constexpr std::size_t kBatches = 4;

}  // namespace

WritingThread::WritingThread(RowWriter& writer)
    : writer_(writer),
      pool_(kBatches, Batch{std::vector<SizedRecord>(kRowsPerBatch), 0}),
      filling_(&pool_.front()),
      thread_([this] { WriteHandedOver(); }) {
  // The thread is already running here, so the free list is filled under the lock. The first batch
  // is left out, being the one to fill.
  const std::lock_guard lock(mutex_);
  for (std::size_t i = 1; i < pool_.size(); ++i) free_.push_back(&pool_[i]);
}

WritingThread::~WritingThread() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void WritingThread::Keep() {
  if (++filling_->count < kRowsPerBatch) return;
  HandOver(filling_);
  filling_ = TakeFree();
}

void WritingThread::Finish() {
  if (filling_->count > 0) HandOver(filling_);
  {
    const std::lock_guard lock(mutex_);
    lastHandedOver_ = true;
  }
  changed_.notify_all();
  thread_.join();
  RethrowWritersError();
}

void WritingThread::HandOver(Batch* batch) {
  {
    const std::lock_guard lock(mutex_);
    handedOver_.push_back(batch);
  }
  changed_.notify_all();
}

WritingThread::Batch* WritingThread::TakeFree() {
  std::unique_lock lock(mutex_);
  // Waits for an error too: after one the thread has ended and would never free a batch.
  changed_.wait(lock, [this] { return !free_.empty() || writersError_; });
  if (writersError_) {
    lock.unlock();
    RethrowWritersError();
  }
  Batch* batch = free_.front();
  free_.pop_front();
  return batch;
}

void WritingThread::RethrowWritersError() {
  if (writersError_) std::rethrow_exception(writersError_);
}

void WritingThread::WriteHandedOver() {
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !handedOver_.empty() || lastHandedOver_ || abandoned_; });
      // Abandoning wins over queued batches, whereas after the last hand-over the queue is emptied
      // first.
      if (abandoned_ || handedOver_.empty()) return;
      batch = handedOver_.front();
      handedOver_.pop_front();
    }
    try {
      for (std::size_t i = 0; i < batch->count; ++i) {
        // Runs without the lock, so a slow write does not block a hand-over.
        writer_.Write(batch->rows[i].input, batch->rows[i].result);
      }
    } catch (...) {
      {
        const std::lock_guard lock(mutex_);
        writersError_ = std::current_exception();
      }
      changed_.notify_all();
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      batch->count = 0;
      free_.push_back(batch);
    }
    changed_.notify_all();
  }
}

}  // namespace batch
