#pragma once
// Where and when a launched ball comes down to the basket's catch height, worked out from
// its launch state with the same fixed-step integration the physics world uses (Box2D:
// v += g dt; v /= 1 + drag dt; x += v dt). The bot aims with it; tests check the court's
// tuning with it against the real physics.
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

}  // namespace FlightPredictor
