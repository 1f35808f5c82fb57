#pragma once
// Steps the routines and the delayed calls ("Invoke" by name) of every component. The World
// owns one; components reach it through their StartRoutine / Invoke methods.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // The time the scheduler sees; the App updates it every frame and fixed step.
  void SetNow(std::int64_t frame, double gameTime, double realTime);

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  [[nodiscard]] size_t RunningCount() const;

  // After Update: routines waiting for the next frame, a time or a condition.
  void ResumeFrameWaits();
  // After drawing: routines waiting for the end of the frame.
  void ResumeEndOfFrameWaits();

  // Delayed calls by name. `interval` > 0 repeats the call every `interval` seconds.
  void Invoke(Component& owner, std::string name, double delay, std::function<void()> call, double interval = 0);
  void CancelInvoke(const Component& owner, std::string_view name);
  void CancelAllInvokes(const Component& owner);
  [[nodiscard]] bool IsInvoking(const Component& owner, std::string_view name) const;
  [[nodiscard]] bool IsInvokingAny(const Component& owner) const;
  // Runs the delayed calls that are due (after the frame's routines).
  void RunDueInvokes();

  // Forgets everything an owner started (its object is being destroyed).
  void ForgetOwner(const Component& owner);

 private:
  struct Entry;
  struct DelayedCall {
    const Component* owner;
    std::string name;
    double due;
    double interval;
    std::function<void()> call;
    bool cancelled = false;
  };

  void Step(Entry& entry);
  bool IsDue(const RoutineWait& wait, bool endOfFrame) const;
  void Compact();
  void ResumeWaits(bool endOfFrame);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<DelayedCall>> invokes_;
  std::uint64_t nextId_ = 1;
  std::uint64_t tick_ = 1;
  std::int64_t frame_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  int depth_ = 0;  // >0 while stepping; removal is deferred then
};

}  // namespace engine
