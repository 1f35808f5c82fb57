/*
 * Measures a run from the outside. Watch turns each launch into a Flight, and a physics-step hook
 * follows the ball until it falls through the catch height, gathering timing errors and feeding a
 * running hash. RunHash and SummaryLine read those figures together with the basket's totals. Both
 * callbacks share step_ and add to hash_ in order, so adding, dropping or reordering a hashed
 * value changes the fingerprint.
 */
#include "gameplay/RunReport.h"

#include <cmath>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/BasketControl.h"
#include "gameplay/CourtLayout.h"

void RunReport::Watch(BallCreatorControl& spawner) {
  spawner_ = &spawner;
  spawner.onLaunch = [this](const BallCreatorControl::Launch& launch) {
    ++balls;
    if (firstLaunch_ < 0) firstLaunch_ = step_;
    // Steps count from the first launch, which adds 0 here, so the wait before it leaves the hash
    // alone.
    hash_.AddValue(step_ - firstLaunch_);
    hash_.AddValue(launch.position.x);
    hash_.AddValue(launch.position.y);
    hash_.AddValue(launch.velocity.x);
    hash_.AddValue(launch.velocity.y);
    hash_.AddValue(launch.musicTime);
    hash_.AddValue(launch.isStar);
    flights_.push_back({.ball = launch.ball,
                        .dueTime = launch.noteTime + launch.clockOffset,
                        .musicTime = launch.musicTime,
                        .previousY = launch.position.y});
  };
}

void RunReport::OnEnable() {
  if (engine::App* app = engine::App::Current())
    hook_ = app->AddHook(engine::FramePhase::PhysicsStep, [this] { AfterPhysicsStep(); });
}

void RunReport::OnDisable() {
  if (engine::App* app = engine::App::Current(); app && hook_) app->RemoveHook(hook_);
  hook_ = 0;
}

void RunReport::AfterPhysicsStep() {
  const float dt = static_cast<float>(engine::Time::fixedDeltaTime());
  const float catchHeight = CourtLayout::kCatchHeight;
  ++step_;
  for (Flight& flight : flights_) {
    // A flight whose ball is gone before arriving is dropped below and does not count as an
    // arrival.
    if (flight.arrived || !flight.ball) continue;
    const float y = flight.ball->GetTransform().Position().y;
    ++flight.steps;
    // Only a downward crossing counts, so a ball thrown from below the line is not taken on its
    // way up. The test also keeps the divisor below above zero.
    if (flight.previousY > catchHeight && y <= catchHeight) {
      // The share of this step flown before the crossing. With a catch height of 1, a fall from
      // 1.2 to 0.8 gives 0.5; on the tenth step of 0.02 seconds the arrival is 9.5 steps, or 0.19
      // seconds, after the launch.
      const float f = (flight.previousY - catchHeight) / (flight.previousY - y);
      const double arrival = flight.musicTime + (static_cast<float>(flight.steps - 1) + f) * dt;
      const double errorMs = std::fabs(arrival - flight.dueTime) * 1000.0;
      arrivalMaxMs = std::max(arrivalMaxMs, errorMs);
      arrivalSumMs += errorMs;
      ++arrivals;
      flight.arrived = true;
      hash_.AddValue(step_ - firstLaunch_);
      hash_.AddValue(flight.ball->GetTransform().Position().x);
    }
    flight.previousY = y;
  }
  // Erased after the loop, as removing entries inside it would upset the iteration.
  std::erase_if(flights_, [](const Flight& f) { return f.arrived || !f.ball; });
}

std::uint64_t RunReport::RunHash() const {
  // Works on a copy, so asking for the hash in mid-run does not alter the running one.
  engine::Fnv1a hash = hash_;
  const BallCreatorControl* spawner = spawner_.Get();
  if (const BasketControl* basket = spawner ? spawner->basket.Get() : nullptr) {
    hash.AddValue(basket->ballCount);
    hash.AddValue(basket->perfectTotal);
    hash.AddValue(basket->lifeLost);
    hash.AddValue(basket->life);
    hash.AddValue(basket->scoreCur);
  }
  return hash.Value();
}

std::string RunReport::SummaryLine() const {
  const BallCreatorControl* spawner = spawner_.Get();
  // Without a spawner or basket the line still prints, with zeros for their figures.
  const BasketControl* basket = spawner ? spawner->basket.Get() : nullptr;
  const engine::App* app = engine::App::Current();
  const auto seed = static_cast<unsigned long long>(app ? app->Seeds().Seed() : 0);
  char line[600];
  std::snprintf(line, sizeof line,
                "song=%d seed=%llu notes=%d balls=%d caught=%d perfect=%d missed=%d lives=%d score=%u arrivals=%d "
                "arrival_max_ms=%.3f arrival_mean_ms=%.3f revive_offered=%d revived=%d run_hash=%016llx",
                songIndex, seed, spawner ? static_cast<int>(spawner->res.size()) : 0, balls,
                basket ? basket->ballCount : 0, basket ? basket->perfectTotal : 0, basket ? basket->lifeLost : 0,
                basket ? basket->life : 0, basket ? basket->scoreCur : 0u, arrivals, arrivalMaxMs, ArrivalMeanMs(),
                reviveOffered ? 1 : 0, revived ? 1 : 0, static_cast<unsigned long long>(RunHash()));
  return line;
}
