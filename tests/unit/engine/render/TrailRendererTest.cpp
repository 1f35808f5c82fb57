/*
 * Drives a TrailRenderer on a moving object through simulated frames and checks the points it
 * keeps, the ribbon built from them and the commands drawn. MovingTrail shifts the object and then
 * runs a frame, so frame counts translate directly into distances and point ages. The tests rely
 * on that fixed step to predict how many points survive, and when.
 */
#include <gtest/gtest.h>

#include "engine/render/Painter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"

namespace {

using engine::TrailRenderer;
using engine::TrailSettings;
using engine::Vec2;

// The fixed 0.02 s step makes ages exact: ten frames are 0.2 s, whatever the machine's speed.
engine::AppSettings Frames50() {
  engine::AppSettings settings;
  settings.logToFile = false;
  settings.clock.simulatedFrameTime = 0.02;
  return settings;
}

// Moves the object 0.1 units right per 0.02 s frame (5 units/s).
struct MovingTrail {
  MovingTrail(TrailSettings settings = {.time = 0.2, .minVertexDistance = 0.05f})
      : headless(Frames50()),
        object(headless.World().CreateObject("ball")),
        trail(object.AddComponent<TrailRenderer>(settings)) {}
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      object.GetTransform().Translate({0.1f, 0, 0});
      headless.RunFrames(1);
    }
  }
  // Members initialise in declaration order: the object needs the app's world and the trail needs
  // the object, so keep this order.
  testing_support::HeadlessApp headless;
  engine::GameObject& object;
  TrailRenderer& trail;
};

TEST(TrailRenderer, KeepsTheRecentPathForItsTimeWithTheHeadOnTheObject) {
  MovingTrail m;
  m.Frames(30);
  const auto points = m.trail.Points();
  // 0.2 s of points at one per frame, plus the head.
  ASSERT_GE(points.size(), 10u);
  // 0.2 s / 0.02 s = 10 points, or 11 with the head.
  ASSERT_LE(points.size(), 11u);
  EXPECT_FLOAT_EQ(points.back().position.x, m.object.GetTransform().Position().x);
  EXPECT_FLOAT_EQ(points.back().age, 0);
  for (const auto& p : points) EXPECT_LT(p.age, 0.2 + 1e-6);
  // Thirty frames bring the object to x = 3.0, so with 11 points the oldest lies ten steps back,
  // at 2.0.
  EXPECT_NEAR(points.front().position.x, 3.0f - 0.1f * static_cast<float>(points.size() - 1), 1e-4);

  // Standing still: no new points, the ribbon shrinks into the object.
  m.headless.RunFrames(12);
  // Twelve frames are 0.24 s, longer than the trail's 0.2 s, so at most the head is left.
  EXPECT_LE(m.trail.Points().size(), 1u);
}

TEST(TrailRenderer, RibbonWidthAndColourGoFromHeadToTailAndFadeWithAge) {
  MovingTrail m({.time = 1, .minVertexDistance = 0.05f, .startWidth = 0.4f, .endWidth = 0, .startColor = {1, 0, 0, 1},
                 .endColor = {0, 0, 1, 1}, .layer = {.layer = 3}});
  m.Frames(11);  // points at x = 0.1 ... 1.1, ten segments of 0.1
  const auto quads = m.trail.Ribbon();
  ASSERT_EQ(quads.size(), m.trail.Points().size() - 1);
  const engine::PolygonDraw& head = quads.back();
  // The head's edge is 0.4 wide: its corners sit 0.2 above and below the object.
  EXPECT_NEAR(head.points[1].y, 0.2f, 1e-4);
  EXPECT_NEAR(head.points[2].y, -0.2f, 1e-4);
  EXPECT_NEAR(quads.front().points[0].y, 0, 1e-4) << "zero width at the tail";
  EXPECT_GT(head.color.r, 0.9f);
  EXPECT_GT(quads.front().color.b, 0.9f);
  // Both end colours have alpha 1, so the difference can come only from age.
  EXPECT_LT(quads.front().color.a, head.color.a) << "older points have faded more";

  engine::Painter painter;
  m.trail.Draw(painter);
  EXPECT_EQ(painter.Pending().Commands().size(), quads.size());
  EXPECT_EQ(painter.Pending().Commands()[0].layer.layer, 3);
}

TEST(TrailRenderer, EmissionOffLetsItFadeAwayAndOnGrowsItAgain) {
  MovingTrail m;
  m.Frames(20);
  m.trail.SetEmitting(false);
  m.Frames(5);
  const float lastHead = m.trail.Points().back().position.x;
  EXPECT_LT(lastHead, m.object.GetTransform().Position().x) << "no longer follows";
  m.Frames(10);
  // Fifteen frames, 0.3 s, have passed since emission stopped.
  EXPECT_TRUE(m.trail.Points().empty()) << "every point outlived its time";
  m.trail.SetEmitting(true);
  m.Frames(3);
  // One point per new frame, none linking back to the path before the pause.
  EXPECT_EQ(m.trail.Points().size(), 3u);

  // No frame runs before the check, so deactivating must itself empty the trail.
  m.object.SetActive(false);
  EXPECT_TRUE(m.trail.Points().empty());
  engine::GameObject& copy = m.headless.World().Instantiate(m.object);
  EXPECT_TRUE(copy.GetComponent<TrailRenderer>()->Points().empty());
}

}  // namespace
