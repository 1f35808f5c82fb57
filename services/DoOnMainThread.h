#pragma once
// Carries work from worker threads to the main thread: any thread queues a task, and every
// frame the dispatcher runs the queued tasks on the main thread in the order queued. The
// queue is the one structure shared between threads, locked for each append and removal;
// a task runs with the lock released, so it may queue further tasks (they run in the same
// pass).
// The dispatcher's object survives scene loads.
#include <deque>
#include <functional>
#include <mutex>

#include "framework/Orbrook/Utils/SingletonMono.h"

namespace Orbrook::Utils {

class DoOnMainThread : public SingletonMono<DoOnMainThread> {
 public:
  using Task = std::function<void()>;

  // Any thread.
  static void QueueOnMainThread(Task task);
  // Does nothing: reading the singleton creates the dispatcher.
  void Initial() {}
  // Runs the tasks queued so far (the dispatcher's Update does it each frame).
  static void RunQueued();
  // Tasks waiting; for tests.
  [[nodiscard]] static std::size_t Pending();
  // Exchanges the waiting tasks with `other` (a new run of the game drops the old ones).
  static void Swap(std::deque<Task>& other);

 protected:
  void Awake() override;
  void Update() override;

 private:
  inline static std::mutex lock_;
  inline static std::deque<Task> tasks;
};

}  // namespace Orbrook::Utils
