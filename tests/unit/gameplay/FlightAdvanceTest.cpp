// Carrying a flight on by a part of a step: the state it gives must be one the physics'
// whole steps continue from as if the ball had left earlier, and a late ball must come down
// that much sooner.
#include <gtest/gtest.h>

#include "gameplay/CourtLayout.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/SpawnRules.h"

namespace {

using engine::Vec2;
namespace L = CourtLayout;

constexpr float kDt = 0.02f;
const Vec2 kAnchor{L::kAnchor.x, L::kAnchor.y};

// `steps` steps of the physics world's integration (v += g dt; v /= 1 + c dt; x += v dt).
FlightPredictor::Flight Step(FlightPredictor::Flight f, int steps, float gravity, float drag) {
  const float keep = 1.0f / (1.0f + kDt * drag);
  for (int i = 0; i < steps; ++i) {
    f.velocity.y -= gravity * kDt;
    f.velocity = f.velocity * keep;
    f.position = f.position + f.velocity * kDt;
  }
  return f;
}

TEST(FlightAdvance, WholeStepsMatchThePhysicsAndPartStepsContinueOnTheSameCurve) {
  struct Case {
    float gravity;
    float drag;
  };
  for (const Case c : {Case{L::kBallGravity, L::kBallDrag}, Case{9.81f, 0.0f}}) {
    const Vec2 velocity{3.1f, L::kLaunchSpeedY};
    for (int steps : {1, 7, 77}) {
      const auto stepped = Step({kAnchor, velocity}, steps, c.gravity, c.drag);
      const auto advanced = FlightPredictor::Advance(kAnchor, velocity, steps * kDt, c.gravity, c.drag, kDt);
      EXPECT_NEAR(advanced.position.x, stepped.position.x, 1e-4) << steps << " steps, drag " << c.drag;
      EXPECT_NEAR(advanced.position.y, stepped.position.y, 1e-4) << steps << " steps, drag " << c.drag;
      EXPECT_NEAR(advanced.velocity.y, stepped.velocity.y, 1e-4) << steps << " steps, drag " << c.drag;
    }
    for (float part : {0.001f, 0.0137f, 0.0199f}) {
      const auto start = FlightPredictor::Advance(kAnchor, velocity, part, c.gravity, c.drag, kDt);
      const auto stepped = Step(start, 40, c.gravity, c.drag);
      const auto direct = FlightPredictor::Advance(kAnchor, velocity, part + 40 * kDt, c.gravity, c.drag, kDt);
      EXPECT_NEAR(stepped.position.x, direct.position.x, 1e-4) << part;
      EXPECT_NEAR(stepped.position.y, direct.position.y, 1e-4) << part;
    }
  }
  // Nothing to carry: the launch state itself.
  const auto none = FlightPredictor::Advance(kAnchor, {1, 2}, 0, L::kBallGravity, L::kBallDrag, kDt);
  EXPECT_EQ(none.position, kAnchor);
  EXPECT_EQ(none.velocity, (Vec2{1, 2}));
}

TEST(FlightAdvance, ALateBallComesDownThatMuchSoonerAtTheSamePlace) {
  const Vec2 velocity{2.4f, L::kLaunchSpeedY};
  const auto onTime = FlightPredictor::PredictBall(kAnchor, velocity);
  ASSERT_TRUE(onTime.reached);
  for (float late : {0.004f, 0.0199f, 0.04f, 0.31f}) {
    const auto start = FlightPredictor::Advance(kAnchor, velocity, late, L::kBallGravity, L::kBallDrag, kDt);
    const auto landing = FlightPredictor::PredictBall(start.position, start.velocity);
    ASSERT_TRUE(landing.reached) << late;
    // Within the chord-against-curve rounding of the crossing inside one step.
    EXPECT_NEAR(landing.seconds, onTime.seconds - late, 2e-4) << late;
    EXPECT_NEAR(landing.x, onTime.x, 2e-3) << late;
  }
}

TEST(SpawnRules, LaunchLatenessIsTheGameTimeSinceTheIdealLaunch) {
  struct Case {
    float nextTime, travel, clock, pitch, lateness;
  };
  const Case cases[] = {
      {10.0f, 1.54f, 8.46f, 1, 0},          // on time
      {10.0f, 1.54f, 8.473f, 1, 0.013f},    // a part of a step late
      {10.0f, 1.54f, 8.50f, 2, 0.02f},      // song seconds at double speed are half as long
      {10.0f, 1.54f, 8.40f, 1, 0},          // not due: never early
      {10.0f, 1.54f, 30.0f, 1, 0.77f},      // a jumped clock: at most half the flight
      {1.54f, 1.54f, -0.011f, 1, 0},        // in the lead-in, before the song starts
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SpawnRules::LaunchLateness(c.nextTime, c.travel, c.clock, c.pitch), c.lateness, 1e-5)
        << c.nextTime << " at " << c.clock;
  }
}

}  // namespace
