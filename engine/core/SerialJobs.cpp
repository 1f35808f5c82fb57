/*
 * Post queues a job and starts the worker if there is none; Run takes one job at a time and runs
 * it unlocked, so a job may itself call Post. WaitIdle sleeps until both the queue and the worker
 * are idle.
 */
#include "engine/core/SerialJobs.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

SerialJobs::~SerialJobs() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

void SerialJobs::Post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  wake_.notify_one();
}

void SerialJobs::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last job leaves it before it runs, and busy_ covers that
  // gap.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SerialJobs::Run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asked to stop, the thread still empties the queue.
    wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    try {
      job();
    } catch (const std::exception& error) {
      Log::Error("A background job failed: ", error.what());
    }
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace engine
