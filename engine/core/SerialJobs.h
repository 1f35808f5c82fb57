#pragma once
// Jobs run one after another on a thread of their own, in the order they were posted: work
// that must not hold up a frame and must not overlap itself (files written to one folder).
// The thread starts with the first job; jobs still queued when the queue is destroyed run
// before it goes, so nothing asked for is lost.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class SerialJobs {
 public:
  SerialJobs() = default;
  ~SerialJobs();
  SerialJobs(const SerialJobs&) = delete;
  SerialJobs& operator=(const SerialJobs&) = delete;

  void Post(std::function<void()> job);
  // Blocks until every job posted so far has run.
  void WaitIdle();

 private:
  void Run(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  std::jthread thread_;  // last: joined before the queue it reads goes
};

}  // namespace engine
