/*
 * Counts jobs under way and lets a frame block until the count is zero: Track adds one, a Ticket's
 * Done takes it off and wakes WaitIdle at the last. Tracker and tickets share the State, so a
 * ticket may outlive its tracker.
 */
#include "engine/core/BackgroundWork.h"

#include <chrono>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

BackgroundWork::Ticket& BackgroundWork::Ticket::operator=(Ticket&& other) noexcept {
  if (this != &other) {
    // The job held so far is given back first; otherwise its count would never drop and WaitIdle
    // would hang.
    Done();
    state_ = std::move(other.state_);
  }
  return *this;
}

void BackgroundWork::Ticket::Done() {
  // Emptying the ticket first makes a second Done do nothing.
  const std::shared_ptr<State> state = std::exchange(state_, nullptr);
  if (!state) return;
  std::lock_guard lock(state->mutex);
  if (--state->pending == 0) state->idle.notify_all();
}

BackgroundWork::BackgroundWork() : state_(std::make_shared<State>()) {}

BackgroundWork::Ticket BackgroundWork::Begin() {
  App* app = App::Current();
  if (!app || !app->GetClock().Simulated()) return {};
  return app->Background().Track();
}

BackgroundWork::Ticket BackgroundWork::Track() {
  std::lock_guard lock(state_->mutex);
  ++state_->pending;
  return Ticket(state_);
}

void BackgroundWork::WaitIdle() {
  std::unique_lock lock(state_->mutex);
  if (state_->pending == 0) return;
  // A local file or a decode ends within seconds; say so when one does not.
  if (!state_->idle.wait_for(lock, std::chrono::seconds(10), [this] { return state_->pending == 0; })) {
    const std::size_t pending = state_->pending;
    // Logging happens without the lock, so jobs can finish meanwhile; the wait below tests the
    // count again before sleeping.
    lock.unlock();
    Log::Warning("The simulated clock has waited 10 s for ", pending, " background job(s) (a file read or a decode)");
    lock.lock();
    state_->idle.wait(lock, [this] { return state_->pending == 0; });
  }
}

std::size_t BackgroundWork::Pending() const {
  std::lock_guard lock(state_->mutex);
  return state_->pending;
}

}  // namespace engine
