/*
 * Tests calls that a component schedules by name to run later, once or repeatedly. The fixture
 * fixes the simulated frame at 0.1 seconds, so a delay turns into a known number of frames, and
 * the callbacks do nothing but change a shared counter. Each test schedules, runs frames and reads
 * the counter.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"

namespace {

class Caller : public engine::Component {};

struct DelayedCallFixture : ::testing::Test {
  // Members are built in this order: the app must exist before its world can make the object, and
  // the object before it can take the component.
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("caller");
  Caller& caller = object.AddComponent<Caller>();
  int calls = 0;

  DelayedCallFixture() { headless.App().GetClock().SetSimulatedFrameTime(0.1); }
};

TEST_F(DelayedCallFixture, RunsOnceAfterItsDelayOnGameTime) {
  caller.Invoke("DisableTutorial", 0.5, [this] { ++calls; });
  EXPECT_TRUE(caller.IsInvoking("DisableTutorial"));
  EXPECT_FALSE(caller.IsInvoking("other"));
  headless.RunFrames(4);
  EXPECT_EQ(calls, 0);
  headless.RunFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(caller.IsInvoking());
  headless.RunFrames(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallFixture, StandsStillAtTimeScaleZero) {
  caller.Invoke("destroy", 0.3, [this] { ++calls; });
  engine::Time::SetTimeScale(0);
  // 50 frames pass 5 simulated seconds, but at scale 0 none of it counts towards the 0.3 second
  // delay.
  headless.RunFrames(50);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(caller.IsInvoking("destroy"));
  engine::Time::SetTimeScale(1);
  headless.RunFrames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallFixture, CancelByNameAndRepeat) {
  // Adds 100 rather than 1, so a cancelled call that ran anyway could not be mistaken for ticks.
  caller.Invoke("a", 0.2, [this] { calls += 100; });
  caller.InvokeRepeating("tick", 0, 0.2, [this] { ++calls; });
  caller.CancelInvoke("a");
  headless.RunFrames(10);  // due at 0, 0.2, 0.4, 0.6, 0.8 and 1.0; seen at the first frame at or after each
  EXPECT_EQ(calls, 6);
  caller.CancelInvoke();
  headless.RunFrames(5);
  EXPECT_EQ(calls, 6);
}

TEST_F(DelayedCallFixture, EndsWithItsComponentButSurvivesDeactivation) {
  caller.Invoke("later", 0.25, [this] { ++calls; });
  object.SetActive(false);
  // Three frames make 0.3 seconds, the first frame end past the 0.25 second delay.
  headless.RunFrames(3);
  EXPECT_EQ(calls, 1);
  caller.Invoke("never", 0.25, [this] { ++calls; });
  engine::Destroy(object);
  // Five frames reach 0.5 seconds, well past the delay, so the unchanged count shows the call was
  // dropped and not merely late.
  headless.RunFrames(5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
