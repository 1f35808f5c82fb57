/*
 * Turns each co_await into a RoutineWait stored in the promise, where the scheduler reads it to
 * decide when to resume. The awaits only record and suspend; start times come from the shared
 * clock, which must be set before a routine is resumed.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineClock.h"

namespace engine {
namespace detail {

RoutineClock& CurrentRoutineClock() {
  static RoutineClock clock;
  return clock;
}

}  // namespace detail

namespace {

// The frame and tick stamps let the scheduler refuse to end a wait in the frame or phase that
// began it.
RoutineWait Begin(WaitKind kind) {
  const detail::RoutineClock& now = detail::CurrentRoutineClock();
  RoutineWait wait;
  wait.kind = kind;
  wait.frame = now.frame;
  wait.tick = now.tick;
  return wait;
}

}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Begin(WaitKind::NextFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = Begin(WaitKind::EndOfFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Begin(WaitKind::GameSeconds);
  // An absolute moment: 1.5 seconds awaited at game time 10 wakes at 11.5.
  wait.until = detail::CurrentRoutineClock().gameTime + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = Begin(WaitKind::RealSeconds);
  wait.until = detail::CurrentRoutineClock().realTime + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Begin(WaitKind::Until);
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = Begin(WaitKind::While);
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  wait = Begin(WaitKind::Child);
  // Release hands the nested frame to this chain, so the temporary's destructor leaves it alone.
  // An empty routine gives no child, and the awaiting one is simply resumed again.
  child = nested.Release();
  if (child) child.promise().parent = Handle::from_promise(*this);
  return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
