/*
 * Drives a simulated clock, whose frames last a set time, and checks scaled game time, unscaled
 * time and fixed steps against each other. Each frame begins with BeginFrame, then takes fixed
 * steps until none are owed, then ends them.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

engine::Clock Simulated(double frameTime) {
  engine::ClockSettings settings;
  settings.simulated = true;
  settings.simulatedFrameTime = frameTime;
  return engine::Clock(settings);
}

int FixedStepsThisFrame(engine::Clock& clock) {
  int steps = 0;
  while (clock.NextFixedStep()) ++steps;
  clock.EndFixedSteps();
  return steps;
}

TEST(Clock, SimulatedFramesAdvanceExactlyAndOweFixedSteps) {
  engine::Clock clock = Simulated(1.0 / 60.0);
  int steps = 0;
  for (int i = 0; i < 60; ++i) {
    clock.BeginFrame();
    // A frame of 0.0167 s is shorter than a 0.02 s step, so some frames owe no step; only the sum
    // over the second is fixed.
    steps += FixedStepsThisFrame(clock);
  }
  EXPECT_NEAR(clock.GameTime(), 1.0, 1e-9);
  EXPECT_NEAR(clock.UnscaledTime(), 1.0, 1e-9);
  EXPECT_EQ(steps, 50);  // 1 s of 0.02 s steps
  EXPECT_EQ(clock.FrameCount(), 60);
}

TEST(Clock, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  engine::Clock clock = Simulated(0.1);
  clock.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) {
    clock.BeginFrame();
    // Fixed steps are owed from scaled time, so a frozen game gets none.
    EXPECT_EQ(FixedStepsThisFrame(clock), 0);
  }
  EXPECT_EQ(clock.GameTime(), 0);
  EXPECT_NEAR(clock.UnscaledTime(), 1.0, 1e-9);
  clock.SetTimeScale(0.5);
  clock.BeginFrame();
  EXPECT_NEAR(clock.DeltaTime(), 0.05, 1e-12);
  EXPECT_NEAR(clock.UnscaledDeltaTime(), 0.1, 1e-12);
}

TEST(Clock, LongFramesAreCappedForGameTimeOnly) {
  engine::Clock clock = Simulated(2.0);
  clock.BeginFrame();
  // Game time takes at most a third of a second from the 2 s frame, which also bounds the catch-up
  // steps.
  EXPECT_NEAR(clock.DeltaTime(), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(clock.UnscaledDeltaTime(), 2.0, 1e-12);
  EXPECT_EQ(FixedStepsThisFrame(clock), 16);  // floor(0.333 / 0.02)
}

TEST(Clock, FixedStepReportsFixedTimeAndStep) {
  engine::Clock clock = Simulated(0.05);
  clock.BeginFrame();
  ASSERT_TRUE(clock.NextFixedStep());
  EXPECT_TRUE(clock.InFixedStep());
  EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.02);
  EXPECT_NEAR(clock.GameTime(), 0.02, 1e-12);
  ASSERT_TRUE(clock.NextFixedStep());
  // 0.05 s holds two steps of 0.02 s; the 0.01 s left is too short for a third. That refusal also
  // turns DeltaTime back to the frame's own length.
  EXPECT_FALSE(clock.NextFixedStep());
  EXPECT_NEAR(clock.DeltaTime(), 0.05, 1e-12);
}

}  // namespace
