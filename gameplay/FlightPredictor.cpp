#include "gameplay/FlightPredictor.h"

#include <cmath>

#include "gameplay/CourtLayout.h"

namespace FlightPredictor {
namespace {

struct Axis {
  double position;
  double velocity;
};

// n = t / dt steps of v' = (v + a dt) k, x' = x + v' dt with k = 1 / (1 + c dt):
//   v(n) = v∞ + (v0 - v∞) kⁿ, x(n) = x0 + v∞ t + (v0 - v∞)(1 - kⁿ) / c, v∞ = a / c;
// without drag, v(n) = v0 + a t and x(n) = x0 + v0 t + a t (t + dt) / 2.
Axis AdvanceAxis(double x0, double v0, double a, double c, double t, double dt) {
  if (c <= 0) return {x0 + v0 * t + a * t * (t + dt) / 2, v0 + a * t};
  const double terminal = a / c;
  const double decay = std::pow(1 / (1 + c * dt), t / dt);
  return {x0 + terminal * t + (v0 - terminal) * (1 - decay) / c, terminal + (v0 - terminal) * decay};
}

}  // namespace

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

Flight Advance(engine::Vec2 position, engine::Vec2 velocity, float seconds, float gravity, float drag, float dt) {
  if (!(seconds > 0) || !(dt > 0)) return {position, velocity};
  const Axis x = AdvanceAxis(position.x, velocity.x, 0, drag, seconds, dt);
  const Axis y = AdvanceAxis(position.y, velocity.y, -static_cast<double>(gravity), drag, seconds, dt);
  return {{static_cast<float>(x.position), static_cast<float>(y.position)},
          {static_cast<float>(x.velocity), static_cast<float>(y.velocity)}};
}

float AdvanceAngle(float degrees, float degreesPerSecond, float seconds, float drag, float dt) {
  if (!(seconds > 0) || !(dt > 0)) return degrees;
  return static_cast<float>(AdvanceAxis(degrees, degreesPerSecond, 0, drag, seconds, dt).position);
}

}  // namespace FlightPredictor
