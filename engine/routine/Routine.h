#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning engine::Routine
// that awaits one of the waits below; start it on a component with StartRoutine. Its first
// step runs inside the start call; each later step runs once its wait is over, checked once
// per frame after Update (EndOfFrame: after drawing). Waits always last at least until the
// next frame. Game-time waits stand still at time scale 0; real-time waits do not.
//
//   engine::Routine GameControl::Handle_Open_Game() {
//     co_await engine::NextFrame{};
//     co_await engine::WaitForSeconds{1};
//     co_await OtherRoutine();          // runs another routine to its end first
//   }
//
// Write routines as member functions or free functions taking their inputs by value:
// a lambda's captures die with the lambda object, before the routine has finished.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
  double seconds = 0;
};
struct WaitForSecondsRealtime {
  double seconds = 0;
};
// The condition must be trivially copyable (capture plain pointers and values): GCC 12
// destroys a lambda with non-trivial captures inside a co_await temporary twice.
template <class Condition>
concept PlainCondition = std::is_trivially_copyable_v<Condition> && std::is_invocable_r_v<bool, Condition&>;

struct WaitUntil {
  template <PlainCondition Condition>
  WaitUntil(Condition c) : condition(c) {}  // NOLINT(google-explicit-constructor): co_await WaitUntil{...}
  std::function<bool()> condition;
};
struct WaitWhile {
  template <PlainCondition Condition>
  WaitWhile(Condition c) : condition(c) {}  // NOLINT(google-explicit-constructor)
  std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, While, Child };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // game or real time to wake at
  std::function<bool()> condition;  // Until / While
  std::int64_t frame = 0;           // frame in which the wait began
  std::uint64_t tick = 0;           // scheduler phase in which the wait began
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    Handle child;   // the nested routine being awaited
    Handle parent;  // set on a nested routine
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitForSeconds wait);
    std::suspend_always await_transform(WaitForSecondsRealtime wait);
    std::suspend_always await_transform(WaitUntil wait);
    std::suspend_always await_transform(WaitWhile wait);
    std::suspend_always await_transform(Routine&& nested);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine frame (the scheduler takes it).
  [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Identifies a started routine; default-constructed handles name nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
