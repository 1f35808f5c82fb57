#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/routine/RoutineClock.h"

namespace engine {
namespace {

// Sums of frame times drift by a few ulps; a wait that is due "exactly now" must not slip
// a whole frame because of it.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

struct RoutineScheduler::Entry {
  std::uint64_t id = 0;
  const Component* owner = nullptr;
  Routine::Handle root;
  bool finished = false;

  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() { DestroyFrames(); }

  [[nodiscard]] Routine::Handle Deepest() const {
    Routine::Handle h = root;
    while (h && h.promise().child) h = h.promise().child;
    return h;
  }

  void DestroyFrames() {
    // Innermost first: a parent frame never outlives the child it is waiting for.
    while (root) {
      Routine::Handle deepest = Deepest();
      Routine::Handle parent = deepest.promise().parent;
      deepest.destroy();
      if (parent) parent.promise().child = {};
      else root = {};
    }
  }
};

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::SetNow(std::int64_t frame, double gameTime, double realTime) {
  frame_ = frame;
  gameTime_ = gameTime;
  realTime_ = realTime;
  detail::RoutineClock& clock = detail::CurrentRoutineClock();
  clock.frame = frame;
  clock.gameTime = gameTime;
  clock.realTime = realTime;
  clock.tick = tick_;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->root = routine.Release();
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  const RoutineHandle handle{started.id};
  Step(started);
  return handle;
}

void RoutineScheduler::Step(Entry& entry) {
  detail::RoutineClock& clock = detail::CurrentRoutineClock();
  clock.frame = frame_;
  clock.gameTime = gameTime_;
  clock.realTime = realTime_;
  clock.tick = tick_;
  ++depth_;
  while (!entry.finished) {
    Routine::Handle h = entry.Deepest();
    h.promise().wait = {};
    h.resume();
    if (entry.finished) break;  // stopped from inside its own step
    if (h.promise().exception) {
      try {
        std::rethrow_exception(h.promise().exception);
      } catch (const std::exception& e) {
        Log::Exception("A routine stopped with an exception: ", e.what());
      } catch (...) {
        Log::Exception("A routine stopped with an unknown exception");
      }
      entry.finished = true;
      break;
    }
    if (h.done()) {
      Routine::Handle parent = h.promise().parent;
      if (!parent) {
        entry.finished = true;
        break;
      }
      h.destroy();
      parent.promise().child = {};
      continue;  // the parent goes on in the same step
    }
    if (h.promise().wait.kind == WaitKind::Child) continue;  // a nested routine starts now
    break;
  }
  --depth_;
  if (depth_ == 0 && entry.finished) Compact();
}

bool RoutineScheduler::IsDue(const RoutineWait& wait, bool endOfFrame) const {
  if (endOfFrame) return wait.kind == WaitKind::EndOfFrame && wait.tick < tick_;
  if (wait.frame >= frame_) return false;  // every wait lasts until a later frame
  switch (wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return gameTime_ + kTimeEpsilon >= wait.until;
    case WaitKind::RealSeconds: return realTime_ + kTimeEpsilon >= wait.until;
    case WaitKind::Until: return wait.condition && wait.condition();
    case WaitKind::While: return !wait.condition || !wait.condition();
    default: return false;
  }
}

void RoutineScheduler::ResumeFrameWaits() { ResumeWaits(false); }

void RoutineScheduler::ResumeEndOfFrameWaits() { ResumeWaits(true); }

void RoutineScheduler::ResumeWaits(bool endOfFrame) {
  ++tick_;
  detail::CurrentRoutineClock().tick = tick_;
  ++depth_;
  // Routines started during this pass wait at least until the next pass, so the count at
  // the start of the pass bounds the work.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.finished) continue;
    if (IsDue(entry.Deepest().promise().wait, endOfFrame)) Step(entry);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& entry : entries_) {
    if (entry->id == handle.id) entry->finished = true;
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& entry : entries_) {
    if (entry->owner == &owner) entry->finished = true;
  }
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == handle.id && !e->finished; });
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Compact() {
  // A finished entry's frames are destroyed here, never while one of them is running.
  std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

void RoutineScheduler::Invoke(Component& owner, std::string name, double delay, std::function<void()> call,
                              double interval) {
  invokes_.push_back(std::make_unique<DelayedCall>(
      DelayedCall{&owner, std::move(name), gameTime_ + std::max(0.0, delay), interval, std::move(call)}));
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name) {
  for (auto& call : invokes_) {
    if (call->owner == &owner && call->name == name) call->cancelled = true;
  }
}

void RoutineScheduler::CancelAllInvokes(const Component& owner) {
  for (auto& call : invokes_) {
    if (call->owner == &owner) call->cancelled = true;
  }
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& c) {
    return !c->cancelled && c->owner == &owner && c->name == name;
  });
}

bool RoutineScheduler::IsInvokingAny(const Component& owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const auto& c) { return !c->cancelled && c->owner == &owner; });
}

void RoutineScheduler::RunDueInvokes() {
  // Calls scheduled while this pass runs are not due before the next pass.
  const size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    DelayedCall& call = *invokes_[i];
    if (call.cancelled || gameTime_ + kTimeEpsilon < call.due) continue;
    if (call.interval > 0) call.due += call.interval;
    else call.cancelled = true;
    // Keep the callable alive even if the call cancels itself or schedules more calls.
    const std::function<void()> fn = call.call;
    if (fn) fn();
  }
  std::erase_if(invokes_, [](const auto& c) { return c->cancelled; });
}

void RoutineScheduler::ForgetOwner(const Component& owner) {
  StopAll(owner);
  CancelAllInvokes(owner);
}

}  // namespace engine
