// The court's physics against its promise: a ball thrown with the spawner's vertical speed
// reaches the catch height `timetravel` after launch, within one fixed step, and every ball
// the spawner can throw comes down inside the basket's reach. Flown by the real physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "gameplay/CourtLayout.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/SpawnRules.h"
#include "tests/integration/gameplay/CourtFixture.h"

namespace {

class CourtTuningTest : public CourtFixture {
 protected:
  struct Flown {
    bool reached = false;
    double seconds = 0;
    float x = 0;
  };
  // Launches a copy of the ball template from the launch point and flies it step by step.
  Flown Fly(float forceX) {
    engine::GameObject& ball = app.World().Instantiate(*spawner->pf_ball);
    const engine::Vec3 at = spawner->anchorPos->GetTransform().Position();
    ball.GetTransform().SetPosition(at);
    ball.SetActive(true);
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    body->SetVelocity({forceX, spawner->force.y});
    float previousY = at.y;
    float previousX = at.x;
    for (int step = 1; step < 400; ++step) {
      app.RunFrames(1);  // 1/60 s frames: the steps run at their own 0.02 s pace
      const engine::Vec3 p = ball.GetTransform().Position();
      if (p.y == previousY && p.x == previousX) continue;  // a frame without a step
      if (previousY > CourtLayout::kCatchHeight && p.y <= CourtLayout::kCatchHeight) {
        const float f = (previousY - CourtLayout::kCatchHeight) / (previousY - p.y);
        app.World().Destroy(ball);
        return {true, 0, previousX + (p.x - previousX) * f};
      }
      previousY = p.y;
      previousX = p.x;
    }
    return {};
  }
};

TEST_F(CourtTuningTest, BallReachesCatchHeightAfterTravelTimeWithinOneStep) {
  for (float forceX : {0.35f, 3.0f, 5.9f}) {
    const FlightPredictor::Landing predicted =
        FlightPredictor::PredictBall({CourtLayout::kAnchor.x, CourtLayout::kAnchor.y}, {forceX, 11.5f});
    ASSERT_TRUE(predicted.reached);
    EXPECT_NEAR(predicted.seconds, spawner->timetravel, 0.02) << forceX;
    const Flown flown = Fly(forceX);
    ASSERT_TRUE(flown.reached) << forceX;
    EXPECT_NEAR(flown.x, predicted.x, 0.01) << "the predictor flies like the physics world, force " << forceX;
  }
}

TEST_F(CourtTuningTest, StepCountToCatchHeightMatchesTravelTime) {
  // Step by step in the real world: count the physics steps until the catch height.
  engine::GameObject& ball = app.World().Instantiate(*spawner->pf_ball);
  ball.GetTransform().SetPosition(CourtLayout::kAnchor);
  ball.SetActive(true);
  ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({2, 11.5f});
  int steps = 0;
  float previous = CourtLayout::kAnchor.y;
  double crossing = -1;
  int hook = app.App().AddHook(engine::FramePhase::PhysicsStep, [&] {
    ++steps;
    const float y = ball.GetTransform().Position().y;
    if (crossing < 0 && previous > CourtLayout::kCatchHeight && y <= CourtLayout::kCatchHeight)
      crossing = (steps - 1 + (previous - CourtLayout::kCatchHeight) / (previous - y)) * 0.02;
    previous = y;
  });
  app.RunSeconds(2.5);
  app.App().RemoveHook(hook);
  ASSERT_GT(crossing, 0);
  EXPECT_NEAR(crossing, 1.54, 0.02);
}

TEST_F(CourtTuningTest, EveryThrowLandsWithinTheBasketsReach) {
  // The extremes of the force (the smallest and largest the spawner can pick, whatever the
  // shooter's place and the smoothing) and the ranges of each stretch of the walk.
  const float forceMax = spawner->forceMax;
  std::vector<float> forces{BallCreatorControl::min, forceMax + BallCreatorControl::min};
  for (float XX : {-2.5f, -2.2f, -1.8f, -1.3f, -0.9f}) {
    const SpawnRules::ForceRange range = SpawnRules::RandomForceRange(XX, forceMax);
    forces.push_back(range.min + BallCreatorControl::min);
    forces.push_back(range.max + BallCreatorControl::min);
  }
  for (float forceX : forces) {
    const Flown flown = Fly(forceX);
    ASSERT_TRUE(flown.reached) << forceX;
    EXPECT_GE(flown.x, basket->left) << "force " << forceX;
    EXPECT_LE(flown.x, basket->right) << "force " << forceX;
  }
}

}  // namespace
