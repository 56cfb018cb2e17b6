/*
 * Keeps a bounded job queue under one mutex: Submit fills it and each thread's Run loop empties
 * it. Stop raises stopping_, drops the queued jobs and joins every thread.
 */
#include "portal/server/page_workers.h"

#include <algorithm>

namespace qc::portal {

PageWorkers::PageWorkers(int threads, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
  try {
    // At least one thread is started, even for a count of zero or less.
    for (int i = 0; i < std::max(threads, 1); ++i)
      threads_.emplace_back([this] { Run(); });
  } catch (...) {
    // If a thread cannot be created, those already running are joined before the exception leaves;
    // a std::thread still joinable when destroyed ends the program.
    Stop();
    throw;
  }
}

PageWorkers::~PageWorkers() {
  Stop();
}

bool PageWorkers::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || waiting_.size() >= maxWaiting_)
      return false;
    waiting_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void PageWorkers::Stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(waiting_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable())
      thread.join();
  }
}

void PageWorkers::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // Checked before a job is taken, so once stopping, nothing more from the queue runs.
      if (stopping_)
        return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    job();
  }
}

}  // namespace qc::portal
