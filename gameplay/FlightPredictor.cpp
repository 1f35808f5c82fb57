#include "gameplay/FlightPredictor.h"

#include "gameplay/CourtLayout.h"

namespace FlightPredictor {

Landing Predict(engine::Vec2 position, engine::Vec2 velocity, float catchHeight, float gravity, float drag, float dt,
                int maxSteps) {
  engine::Vec2 p = position;
  engine::Vec2 v = velocity;
  const float keep = 1.0f / (1.0f + dt * drag);
  for (int step = 1; step <= maxSteps; ++step) {
    v.y -= gravity * dt;
    v = v * keep;
    const engine::Vec2 previous = p;
    p = p + v * dt;
    if (v.y < 0 && p.y <= catchHeight && previous.y > catchHeight) {
      const float f = (previous.y - catchHeight) / (previous.y - p.y);
      return {.reached = true,
              .seconds = (static_cast<float>(step - 1) + f) * dt,
              .x = previous.x + (p.x - previous.x) * f};
    }
  }
  return {};
}

Landing PredictBall(engine::Vec2 position, engine::Vec2 velocity) {
  return Predict(position, velocity, CourtLayout::kCatchHeight, CourtLayout::kBallGravity, CourtLayout::kBallDrag);
}

}  // namespace FlightPredictor
