#include "services/DoOnMainThread.h"

#include <exception>

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Orbrook::Utils {
namespace {

// Work handed over in an earlier run of the game is not this run's.
const engine::AppReset forgetWithEveryApp{[] {
  std::deque<DoOnMainThread::Task> dropped;
  DoOnMainThread::Swap(dropped);
}};

}  // namespace

void DoOnMainThread::Swap(std::deque<Task>& other) {
  std::lock_guard lock(lock_);
  tasks.swap(other);
}

void DoOnMainThread::QueueOnMainThread(Task task) {
  if (!task) return;
  std::lock_guard lock(lock_);
  tasks.push_back(std::move(task));
}

void DoOnMainThread::RunQueued() {
  for (;;) {
    Task task;
    {
      std::lock_guard lock(lock_);
      if (tasks.empty()) return;
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    // A failing task is logged; the ones after it still run.
    try {
      task();
    } catch (const std::exception& e) {
      engine::Log::Exception("DoOnMainThread: a task failed: ", e.what());
    }
  }
}

std::size_t DoOnMainThread::Pending() {
  std::lock_guard lock(lock_);
  return tasks.size();
}

void DoOnMainThread::Awake() { GetGameObject().DontDestroyOnLoad(); }

void DoOnMainThread::Update() { RunQueued(); }

}  // namespace Orbrook::Utils
