#pragma once
// Where and when a launched ball comes down to the basket's catch height, worked out from
// its launch state with the same fixed-step integration the physics world uses (Box2D:
// v += g dt; v /= 1 + drag dt; x += v dt). The bot aims with it; tests check the court's
// tuning with it against the real physics.
//
// Advance carries a flight on by any time, whole steps or not: the integration above, taken
// n steps, has a closed form in n, and that form at a fractional n is a state from which
// further whole steps land exactly on the same curve. A ball launched late by a part of a
// step starts that far along, and the physics then flies it as if it had left on time.
#include "engine/core/Math.h"

namespace FlightPredictor {

struct Landing {
  bool reached = false;
  float seconds = 0;  // after the launch, interpolated within the step
  float x = 0;        // world x at the catch height
};

[[nodiscard]] Landing Predict(engine::Vec2 position, engine::Vec2 velocity, float catchHeight, float gravity,
                              float drag, float dt = 0.02f, int maxSteps = 1000);
// With the court's ball settings.
[[nodiscard]] Landing PredictBall(engine::Vec2 position, engine::Vec2 velocity);

struct Flight {
  engine::Vec2 position;
  engine::Vec2 velocity;
};

// The state `seconds` (0 or more) into a flight under `gravity` (downwards, units/s²) and
// linear `drag` (1/s), integrated in steps of `dt`.
[[nodiscard]] Flight Advance(engine::Vec2 position, engine::Vec2 velocity, float seconds, float gravity, float drag,
                             float dt = 0.02f);
// A spin `seconds` on under angular `drag`, in the same steps (degrees and degrees/s).
[[nodiscard]] float AdvanceAngle(float degrees, float degreesPerSecond, float seconds, float drag, float dt = 0.02f);

}  // namespace FlightPredictor
