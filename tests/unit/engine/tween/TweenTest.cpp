/*
 * Runs tweens on a headless app, frame by frame, and compares what they wrote with values computed
 * from their curves. Apart from the time scale test, each sets a simulated frame of 0.1 s, so a
 * number of frames is also a time: five frames are half a second. The first tests use
 * free-standing value tweens that report through callbacks, the later ones tween components that
 * change their own object and its children.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "tests/support/HeadlessApp.h"

namespace {

using testing_support::HeadlessApp;

// The least a colour tween can write to: a component that stores the colour it is given. It also
// serves as the owner of a value tween.
class Swatch : public engine::Component, public engine::ColorTarget {
 public:
  explicit Swatch(engine::Color c = {}) : color(c) {}
  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }
  engine::Color color;
};


TEST(ValueTween, FollowsItsCurveThenCompletesOnce) {
  HeadlessApp app;
  app.App().GetClock().SetSimulatedFrameTime(0.1);
  std::vector<float> values;
  int completed = 0;
  engine::Tween::Value({.from = 0, .to = 10, .duration = 1, .ease = engine::Ease::QuartOut,
                        .onUpdate = [&](float v) { values.push_back(v); },
                        .onComplete = [&] { ++completed; }});
  // Two frames more than the ten that 1 s takes, so a further update or a second completion would
  // be counted.
  app.RunFrames(12);
  ASSERT_EQ(values.size(), 10u);
  EXPECT_NEAR(values[0], 3.439f, 1e-3);  // 10 * (1 - 0.9^4)
  // The fifth frame, at 0.5 s: 10 * (1 - 0.5^4) = 9.375.
  EXPECT_NEAR(values[4], 9.375f, 1e-3);
  EXPECT_FLOAT_EQ(values.back(), 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine::TweenRunner::Current().RunningCount(), 0u);
}

TEST(ValueTween, DelayCancelAndOwner) {
  HeadlessApp app;
  app.App().GetClock().SetSimulatedFrameTime(0.1);
  std::vector<float> delayed;
  engine::Tween::Value({.from = 0, .to = 1, .duration = 1, .delay = 0.5,
                        .onUpdate = [&](float v) { delayed.push_back(v); }});
  int cancelledCalls = 0;
  const engine::TweenId cancelled = engine::Tween::Value({.onUpdate = [&](float) { ++cancelledCalls; }});
  auto& owner = app.World().CreateObject("owner").AddComponent<Swatch>();
  int ownedCalls = 0;
  engine::Tween::Value({.onUpdate = [&](float) { ++ownedCalls; }}, &owner);

  app.RunFrames(2);
  engine::Tween::Cancel(cancelled);
  engine::Destroy(owner.GetGameObject());
  app.RunFrames(10);

  ASSERT_GE(delayed.size(), 2u);
  EXPECT_FLOAT_EQ(delayed[0], 0.0f);  // the frame the 0.5 s delay ends
  EXPECT_NEAR(delayed[1], 0.1f, 1e-4);
  EXPECT_EQ(cancelledCalls, 2);
  // A bound, not an exact count: two updates ran before Destroy, and one more is allowed while the
  // destruction takes effect.
  EXPECT_LE(ownedCalls, 3);  // stops once its owner is gone
  EXPECT_FALSE(engine::Tween::IsRunning(cancelled));
}

TEST(ValueTween, StandsStillAtTimeScaleZero) {
  HeadlessApp app;
  std::vector<float> values;
  engine::Tween::Value({.duration = 1, .onUpdate = [&](float v) { values.push_back(v); }});
  app.RunFrames(3);
  const size_t before = values.size();
  const float last = values.back();
  app.App().GetClock().SetTimeScale(0);
  app.RunFrames(30);
  // Accepts both ways of standing still: no updates at all, or updates that repeat the last value.
  for (size_t i = before; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], last);
  app.App().GetClock().SetTimeScale(1);
  app.RunFrames(120);
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
}

TEST(TweenComponents, ForwardBackwardResetAndCallbacks) {
  HeadlessApp app;
  app.App().GetClock().SetSimulatedFrameTime(0.1);
  auto& object = app.World().CreateObject("panel");
  auto& scale = object.AddComponent<engine::ScaleTween>();
  scale.from = {1, 1, 1};
  scale.to = {2, 2, 2};
  scale.duration = 0.5;
  scale.ease = engine::Ease::QuadOut;
  int finished = 0;
  scale.onFinished = [&] { ++finished; };

  scale.PlayForward();
  app.RunFrames(1);
  // One frame is 0.1 s of 0.5 s, so the curve is read at 0.2, which leaves 0.8 to square.
  EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.36f, 1e-4);  // 1 + (1 - 0.8^2)
  app.RunFrames(10);
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 2.0f);
  EXPECT_FALSE(scale.IsPlaying());
  EXPECT_EQ(finished, 1);

  scale.PlayReverse();
  app.RunFrames(10);
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f);
  // The callback fires at the end of each run, backward as well as forward.
  EXPECT_EQ(finished, 2);

  // Moves the scale away from its start first; it is already 1 here, so the reset would otherwise
  // prove nothing.
  scale.SetFraction(1);
  scale.ResetToBeginning();
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f);
  EXPECT_FALSE(scale.IsPlaying());
}

TEST(TweenComponents, AlphaReachesChildrenAndKeepsTheirOwnAlpha) {
  HeadlessApp app;
  app.App().GetClock().SetSimulatedFrameTime(0.1);
  auto& group = app.World().CreateObject("group");
  auto& own = group.AddComponent<Swatch>();
  auto& child = app.World().CreateObject("child", &group).AddComponent<Swatch>(engine::Color{1, 1, 1, 0.5f});
  auto& fade = group.AddComponent<engine::AlphaTween>();
  fade.from = 1;
  fade.to = 0;
  fade.duration = 1;
  fade.PlayForward();
  app.RunFrames(5);
  EXPECT_NEAR(own.color.a, 0.5f, 1e-4);
  // Half way through the fade the factor is 0.5, multiplied by the child's own 0.5.
  EXPECT_NEAR(child.color.a, 0.25f, 1e-4);
  fade.PlayReverse();
  app.RunFrames(20);
  EXPECT_FLOAT_EQ(own.color.a, 1.0f);
  // The child returns to 0.5, not 1: the fade scales the alpha it started with and does not build
  // on its own earlier results.
  EXPECT_FLOAT_EQ(child.color.a, 0.5f);
}

TEST(TweenComponents, DelayInactiveObjectAndColour) {
  HeadlessApp app;
  app.App().GetClock().SetSimulatedFrameTime(0.1);
  auto& object = app.World().CreateObject("flash");
  auto& swatch = object.AddComponent<Swatch>(engine::Color{0, 0, 0, 1});
  auto& colour = object.AddComponent<engine::ColorTween>();
  colour.from = {0, 0, 0, 1};
  colour.to = {1, 0, 0, 1};
  colour.duration = 1;
  colour.delay = 0.3;
  colour.PlayForward();
  app.RunFrames(3);
  EXPECT_FLOAT_EQ(swatch.color.r, 0.0f);  // still in its delay
  app.RunFrames(2);
  // Five frames make 0.5 s; less the 0.3 s delay, 0.2 of the 1 s run has passed.
  EXPECT_NEAR(swatch.color.r, 0.2f, 1e-4);

  object.SetActive(false);
  app.RunFrames(5);
  object.SetActive(true);
  app.RunFrames(1);
  // Only the one active frame counts, 0.2 + 0.1. Had the five inactive frames counted too, red
  // would be 0.8.
  EXPECT_NEAR(swatch.color.r, 0.3f, 1e-4);  // an inactive object's tween waits
}

}  // namespace
