/*
 * Advances real and game time once per frame, then lets the fixed clock catch up in steps.
 * BeginFrame takes the frame's real length from a scripted value, the simulated setting or the
 * steady clock. NextFixedStep is then called until it answers false; while it answers true, game
 * time and delta read as the step's. The static readers go through the current App and fall back
 * to constants without one.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/App.h"

namespace engine {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const Clock* CurrentClock() {
  App* app = App::Current();
  return app ? &app->GetClock() : nullptr;
}

}  // namespace

Clock::Clock(ClockSettings settings)
    : settings_(settings), lastWall_(SteadySeconds()), createdWall_(lastWall_) {}

void Clock::BeginFrame() {
  double realDelta = 0;
  if (scripted_) {
    realDelta = std::max(0.0, *scripted_);
    scripted_.reset();
    if (!settings_.simulated) {
      // The first frame has no earlier one to be paced against, so it is due at once. After that,
      // a frame scripted at 0.02 s and reached 0.005 s after the last began sleeps about 0.015 s.
      const double due = started_ ? lastWall_ + realDelta : SteadySeconds();
      const double wait = due - SteadySeconds();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      lastWall_ = SteadySeconds();
    }
  } else if (settings_.simulated) {
    realDelta = settings_.simulatedFrameTime;
  } else {
    const double now = SteadySeconds();
    realDelta = started_ ? std::max(0.0, now - lastWall_) : 0;
    lastWall_ = now;
  }
  started_ = true;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // The cap comes before the scale: a 2 s stall at scale 0.5 with the default cap adds 1/3 * 0.5,
  // about 0.167 s.
  deltaTime_ = std::min(realDelta, settings_.maximumDeltaTime) * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

bool Clock::NextFixedStep() {
  // A small tolerance keeps float drift from dropping a step that is due exactly now.
  if (fixedTime_ + settings_.fixedDeltaTime > time_ + 1e-9) {
    inFixedStep_ = false;
    return false;
  }
  // With steps of 0.02 s, game time 0.05 s runs two steps, to 0.04 s; the other 0.01 s carries
  // over.
  fixedTime_ += settings_.fixedDeltaTime;
  inFixedStep_ = true;
  return true;
}

void Clock::EndFixedSteps() { inFixedStep_ = false; }

double Clock::WallSeconds() const { return SteadySeconds() - createdWall_; }

double Time::time() { const Clock* c = CurrentClock(); return c ? c->GameTime() : 0; }
double Time::frameTime() { const Clock* c = CurrentClock(); return c ? c->FrameTime() : 0; }
double Time::deltaTime() { const Clock* c = CurrentClock(); return c ? c->DeltaTime() : 0; }
double Time::unscaledTime() { const Clock* c = CurrentClock(); return c ? c->UnscaledTime() : 0; }
double Time::unscaledDeltaTime() { const Clock* c = CurrentClock(); return c ? c->UnscaledDeltaTime() : 0; }
double Time::fixedDeltaTime() { const Clock* c = CurrentClock(); return c ? c->FixedDeltaTime() : 0.02; }
double Time::timeScale() { const Clock* c = CurrentClock(); return c ? c->TimeScale() : 1; }
std::int64_t Time::frameCount() { const Clock* c = CurrentClock(); return c ? c->FrameCount() : 0; }

void Time::SetTimeScale(double scale) {
  if (App* app = App::Current()) app->GetClock().SetTimeScale(scale);
}

}  // namespace engine
