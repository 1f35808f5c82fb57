#pragma once
// Work on other threads whose outcome a frame depends on: a file read through a URL request,
// an MP3 decode. Each job holds a Ticket while it runs and gives it back when its outcome is
// ready for the main thread. On a simulated clock (headless) the App waits at the start of
// every frame until every ticket is back, so a load takes the same frames in every run rather
// than however long the machine needed; on a real clock nothing waits.
//
// Only work that ends by itself takes a ticket: reading a local file and decoding. A request
// over the network does not (a server that never answers would stop the clock, and the
// game's own time-outs run on that clock).
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace engine {

class BackgroundWork {
  struct State;

 public:
  // A job's claim on a frame. Movable; giving it back twice is harmless; the destructor
  // gives it back. Done() may be called from any thread.
  class Ticket {
   public:
    Ticket() = default;
    ~Ticket() { Done(); }
    Ticket(Ticket&& other) noexcept : state_(std::move(other.state_)) {}
    Ticket& operator=(Ticket&& other) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    void Done();
    [[nodiscard]] bool Held() const { return state_ != nullptr; }

   private:
    friend class BackgroundWork;
    explicit Ticket(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  BackgroundWork();

  // A ticket on the running App's work when its clock is simulated; an empty ticket
  // otherwise (no App, or a real clock). Main thread.
  [[nodiscard]] static Ticket Begin();
  // A ticket on this tracker, whatever the clock.
  [[nodiscard]] Ticket Track();

  // Blocks until every ticket is back. Logs a warning once when that takes long.
  void WaitIdle();
  [[nodiscard]] std::size_t Pending() const;

 private:
  struct State {
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::size_t pending = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
