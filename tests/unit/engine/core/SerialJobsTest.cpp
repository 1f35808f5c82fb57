#include "engine/core/SerialJobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SerialJobs, RunInTheOrderPostedOffTheCallersThreadAndAllRunBeforeTheQueueGoes) {
  std::vector<int> order;  // written by one job at a time
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread::id ranOn;
  {
    engine::SerialJobs jobs;
    // The first job holds the thread: posting does not wait for it.
    jobs.Post([&, released] {
      ranOn = std::this_thread::get_id();
      released.wait();
      order.push_back(0);
    });
    for (int i = 1; i <= 5; ++i) jobs.Post([&order, i] { order.push_back(i); });
    release.set_value();
    jobs.WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // Queued behind a slow one when the queue is destroyed: still run.
    jobs.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    jobs.Post([&order] { order.push_back(6); });
  }
  EXPECT_EQ(order.back(), 6);
  // A job that throws is logged and the next one runs.
  engine::SerialJobs jobs;
  bool after = false;
  jobs.Post([] { throw std::runtime_error("disk on fire"); });
  jobs.Post([&after] { after = true; });
  jobs.WaitIdle();
  EXPECT_TRUE(after);
}

}  // namespace
