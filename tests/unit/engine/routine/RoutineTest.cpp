/*
 * Tests coroutine routines that a component starts and the world resumes frame by frame. Runner
 * supplies small routines that append a line to a shared log after each wait, so the log shows
 * which steps ran and in what order. The fixture builds the app, one object and one Runner; a test
 * starts routines, advances simulated frames and compares the log or the count of running
 * routines. Frame length matters only to the tests with timed waits, which set it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"

namespace {

using Steps = std::vector<std::string>;

class Runner : public engine::Component {
 public:
  explicit Runner(Steps& steps) : steps_(&steps) {}

  engine::Routine Waits() {
    steps_->push_back("first step");
    co_await engine::NextFrame{};
    steps_->push_back("next frame");
    co_await engine::WaitForSeconds{1};
    steps_->push_back("1 game second");
  }
  engine::Routine RealWait() {
    co_await engine::WaitForSecondsRealtime{0.5};
    steps_->push_back("0.5 real seconds");
  }
  // The flag is read through the pointer at each check, so the caller can change it between frames
  // and must keep it alive until the routine ends.
  engine::Routine Conditions(const bool* flag) {
    co_await engine::WaitUntil{[flag] { return *flag; }};
    steps_->push_back("until");
    co_await engine::WaitWhile{[flag] { return *flag; }};
    steps_->push_back("while");
  }
  engine::Routine Inner() {
    steps_->push_back("inner start");
    co_await engine::NextFrame{};
    steps_->push_back("inner end");
  }
  // Awaiting Inner starts it at once and suspends Outer until Inner returns.
  engine::Routine Outer() {
    steps_->push_back("outer start");
    co_await Inner();
    steps_->push_back("outer end");
  }
  // Waits before it logs, so starting it writes nothing and the number of ticks equals the number
  // of frames it has lived through.
  engine::Routine Forever() {
    for (;;) {
      co_await engine::NextFrame{};
      steps_->push_back("tick");
    }
  }
  // Waits one frame first, so the exception is thrown while the world resumes the routine and not
  // inside StartRoutine.
  engine::Routine Throws() {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  }

 private:
  Steps* steps_;
};

struct RoutineFixture : ::testing::Test {
  // Declared before the app so that it is destroyed after it: Runner keeps a pointer to this log.
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("runner");
  Runner& runner = object.AddComponent<Runner>(steps);

  void Frames(int n) { headless.RunFrames(n); }
  void SetFrameTime(double seconds) { headless.App().GetClock().SetSimulatedFrameTime(seconds); }
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartAndLaterStepsAfterTheirWaits) {
  SetFrameTime(0.25);
  runner.StartRoutine(runner.Waits());
  EXPECT_EQ(steps, (Steps{"first step"}));
  Frames(1);
  EXPECT_EQ(steps, (Steps{"first step", "next frame"}));
  // The one second wait began in the frame that logged "next frame". Three frames of 0.25 bring it
  // to 0.75, and the fourth completes it.
  Frames(3);
  EXPECT_EQ(steps.size(), 2u) << "0.75 s of the second wait";
  Frames(1);
  EXPECT_EQ(steps.back(), "1 game second");
  EXPECT_EQ(headless.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, GameWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  SetFrameTime(0.1);
  runner.StartRoutine(runner.Waits());
  runner.StartRoutine(runner.RealWait());
  Frames(1);  // "next frame"
  engine::Time::SetTimeScale(0);
  Frames(20);  // two real seconds
  EXPECT_EQ(steps, (Steps{"first step", "next frame", "0.5 real seconds"}));
  engine::Time::SetTimeScale(1);
  // The game wait gained nothing during the 20 frozen frames. Eleven frames give 1.1 seconds, one
  // frame more than the wait needs, so rounding in the sum of 0.1 steps cannot matter.
  Frames(11);
  EXPECT_EQ(steps.back(), "1 game second");
}

TEST_F(RoutineFixture, ConditionsAreCheckedEveryFrame) {
  bool flag = false;
  runner.StartRoutine(runner.Conditions(&flag));
  Frames(3);
  EXPECT_TRUE(steps.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(steps, (Steps{"until"}));
  // The second wait holds for as long as the flag stays true, so these frames add nothing.
  Frames(2);
  EXPECT_EQ(steps.size(), 1u);
  flag = false;
  Frames(1);
  EXPECT_EQ(steps, (Steps{"until", "while"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  runner.StartRoutine(runner.Outer());
  EXPECT_EQ(steps, (Steps{"outer start", "inner start"}));
  // One frame finishes both: Outer goes on in the same frame in which Inner ends, with no extra
  // frame between them.
  Frames(1);
  EXPECT_EQ(steps, (Steps{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineFixture, StopsByHandleOnDeactivationAndOnDestruction) {
  const engine::RoutineHandle handle = runner.StartRoutine(runner.Forever());
  Frames(2);
  EXPECT_EQ(steps.size(), 2u);
  runner.StopRoutine(handle);
  Frames(2);
  EXPECT_EQ(steps.size(), 2u);

  runner.StartRoutine(runner.Forever());
  runner.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(steps.size(), 3u) << "disabling the component alone does not stop its routines";
  runner.SetEnabled(true);
  // Unlike disabling the component, deactivating the object ends the routine, so the log stays at
  // three ticks.
  object.SetActive(false);
  Frames(2);
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_FALSE(runner.StartRoutine(runner.Forever())) << "no routine on an inactive object";

  object.SetActive(true);
  runner.StartRoutine(runner.Forever());
  engine::Destroy(object);
  Frames(1);
  // Zero also shows that the routine stopped by the earlier deactivation did not come back when
  // the object was switched on again.
  EXPECT_EQ(headless.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, AnExceptionEndsOnlyThatRoutine) {
  runner.StartRoutine(runner.Throws());
  runner.StartRoutine(runner.Forever());
  Frames(2);
  EXPECT_EQ(headless.World().Routines().RunningCount(), 1u);
  // Two ticks in two frames: the surviving routine did not miss the frame in which the other one
  // threw.
  EXPECT_EQ(steps.size(), 2u);
}

}  // namespace
