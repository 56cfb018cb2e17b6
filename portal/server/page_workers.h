#pragma once
// A few threads that run the jobs that may block (asking the sources for pages), so that the
// threads serving connections never wait. The queue is bounded: a job that finds it full is
// refused at once. It knows nothing about HTTP.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qc::portal {

class PageWorkers {
 public:
  PageWorkers(int threads, std::size_t maxWaiting);
  // Drops the jobs still waiting and waits for those under way.
  ~PageWorkers();
  PageWorkers(const PageWorkers&) = delete;
  PageWorkers& operator=(const PageWorkers&) = delete;

  // False, and the job is not run, when the queue is full or the workers are stopping.
  bool Submit(std::function<void()> job);
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> waiting_;
  const std::size_t maxWaiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace qc::portal
