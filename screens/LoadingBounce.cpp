/*
 * Moves and squashes the ball from the clock alone, so each frame is worked out afresh and no
 * error builds up.
 */
#include "screens/LoadingBounce.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

float LoadingBounce::LiftAt(double t) {
  const double phase = std::fmod(t, kPeriod) / kPeriod;  // 0..1, landing at 0
  return static_cast<float>(4 * phase * (1 - phase));  // a parabola, as a thrown ball
}

float LoadingBounce::SquashAt(double t) {
  const double phase = std::fmod(t, kPeriod) / kPeriod;
  const double fromLanding = std::min(phase, 1 - phase) * kPeriod;  // seconds to the nearest landing
  // At the landing the height is 0.8, 0.03 s away it is 0.9, and from 0.06 s on the ball is round.
  return fromLanding < 0.06 ? static_cast<float>(0.8 + 0.2 * fromLanding / 0.06) : 1.0f;
}

void LoadingBounce::Start() {
  // The y set by the layout is taken as the ground, so the ball must be assigned before Start.
  if (ball) restY_ = ball->anchoredPosition.y;
}

void LoadingBounce::Update() {
  if (!ball) return;
  const double t = engine::Time::unscaledTime();
  const float squash = SquashAt(t);
  ball->anchoredPosition.y = restY_ - height * LiftAt(t);
  ball->GetTransform().SetLocalScale({2 - squash, squash, 1});
}

// Points a clone at its own ball; otherwise it would move the original's.
void LoadingBounce::OnCloned(const engine::CloneMap& map) { ball = map.Map(ball); }
