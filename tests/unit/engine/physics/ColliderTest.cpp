/*
 * Builds colliders in a headless scene and checks their outlines by asking about points and rays
 * that lie just inside or just outside the expected shape. Each test makes its own PhysicsScene,
 * so nothing carries over from one to the next. A change goes in through a transform or a collider
 * setter and is then read back through the collider's own OverlapPoint and InWorld or through the
 * physics world's queries. Several of these reads follow the change with no step in between, so
 * they also require the change to count at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/World.h"
#include "tests/unit/engine/physics/PhysicsScene.h"

namespace {

using engine::Vec2;
using physics_test::PhysicsScene;

TEST(Colliders, WorldScaleOffsetAndAngleShapeTheCollider) {
  PhysicsScene scene;
  engine::PhysicsWorld& physics = scene.Physics();
  engine::GameObject& parent = scene.World().CreateObject("parent");
  parent.GetTransform().SetLocalScale({2, 2, 1});
  engine::GameObject& disc = scene.World().CreateObject("disc", &parent);
  disc.GetTransform().SetLocalScale({1, 1.5f, 1});
  auto& circle = disc.AddComponent<engine::CircleCollider2D>(0.5f);
  // Radius 0.5 times the larger world scale, 3.
  EXPECT_TRUE(circle.OverlapPoint({1.45f, 0}));
  EXPECT_FALSE(circle.OverlapPoint({1.55f, 0}));

  // With the parent back at 1 the disc's world scale is (1, 1.5), so the radius becomes 0.5 * 1.5
  // = 0.75: 0.7 is still inside and 1.0 is not.
  parent.GetTransform().SetLocalScale({1, 1, 1});
  scene.Steps(1);
  EXPECT_FALSE(circle.OverlapPoint({1.0f, 0})) << "a rescale is picked up before the next step";
  EXPECT_TRUE(circle.OverlapPoint({0.7f, 0}));

  engine::GameObject& plank = scene.World().CreateObject("plank");
  plank.GetTransform().SetPosition({10, 0, 0});
  // The offset puts the centre at (11, 0). Turned by 90 degrees the 4 x 0.2 box spans x 10.9 to
  // 11.1 and y -2 to 2; unturned it would span x 9 to 13 and contain (12.9, 0).
  auto& box = plank.AddComponent<engine::BoxCollider2D>(Vec2{4, 0.2f}, 90.0f, engine::ColliderDef{.offset = {1, 0}});
  EXPECT_TRUE(box.OverlapPoint({11, 1.9f})) << "turned upright around the offset";
  EXPECT_FALSE(box.OverlapPoint({12.9f, 0}));
  // No step runs between this move and the query, so the world query itself has to see the new
  // pose, centred on (21, 0).
  plank.GetTransform().SetPosition({20, 0, 0});
  EXPECT_EQ(physics.OverlapPoint({21, 1.9f}), &box) << "a static collider follows its object";

  // The new size keeps the offset: the square spans x 19 to 23, which takes in 22.9.
  box.SetSize({4, 4});
  EXPECT_TRUE(box.OverlapPoint({22.9f, 0}));
}

TEST(Colliders, PolygonsMayBeConcaveAndEdgesAreSolidFromBothSides) {
  PhysicsScene scene;
  engine::GameObject& l = scene.World().CreateObject("L");
  // An L: the square (1..2, 1..2) is the notch.
  auto& poly = l.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_TRUE(poly.OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly.OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly.OverlapPoint({1.5f, 1.5f}));

  engine::GameObject& line = scene.World().CreateObject("Line");
  line.GetTransform().SetPosition({10, 0, 0});
  // In world space the line is a shallow V through (8, 0), (10, -0.5) and (12, 0), with one ball
  // dropped into it and one shot at it from below.
  line.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{-2, 0}, {0, -0.5f}, {2, 0}});
  engine::GameObject& above = scene.Ball({10, 2}, 0.2f);
  engine::GameObject& below = scene.Ball({10.5f, -3}, 0.2f);
  below.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 12});
  // 40 steps are 0.8 s. The upper ball needs about 0.7 s to reach the V, and the lower one would
  // be near y = 3.5 by then if the line let it through from below.
  scene.Steps(40);
  EXPECT_GT(above.GetTransform().Position().y, -0.6f) << "landed on the line";
  EXPECT_LT(below.GetTransform().Position().y, -0.6f) << "bounced off its underside";
}

TEST(Colliders, UnusableShapesAreReportedAndLeftOut) {
  PhysicsScene scene;
  std::vector<std::string> warnings;
  // The hook writes into the local list, so it must be removed before the test returns. The checks
  // in between are EXPECTs, which do not leave the function early.
  const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Four of these five shapes have to warn: the box without height, the NaN radius, the polygon
  // that crosses itself and the tiny triangle. The circle with one zero scale has to stay silent.
  auto& flat = scene.World().CreateObject("flat").AddComponent<engine::BoxCollider2D>(Vec2{1, 0});
  auto& nanCircle = scene.World().CreateObject("nan").AddComponent<engine::CircleCollider2D>(nan);
  auto& crossing = scene.World().CreateObject("bow").AddComponent<engine::PolygonCollider2D>(
      std::vector<Vec2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 2}, {2, 0.5f}});
  auto& tiny = scene.World().CreateObject("tiny").AddComponent<engine::PolygonCollider2D>(
      std::vector<Vec2>{{0, 0}, {0.001f, 0}, {0, 0.001f}});
  engine::GameObject& squashed = scene.World().CreateObject("squashed");
  squashed.GetTransform().SetLocalScale({0, 1, 1});
  auto& zeroScale = squashed.AddComponent<engine::CircleCollider2D>(0.5f);
  scene.Steps(3);
  // The casts give the list one element type; pointers to different collider classes would not
  // deduce to a common one.
  for (const engine::Collider2D* c : {static_cast<engine::Collider2D*>(&flat), static_cast<engine::Collider2D*>(&nanCircle),
                                      static_cast<engine::Collider2D*>(&tiny)}) {
    EXPECT_FALSE(c->InWorld()) << c->GetGameObject().Name();
  }
  EXPECT_TRUE(zeroScale.InWorld()) << "a circle takes the larger scale";
  EXPECT_EQ(warnings.size(), 4u) << "once each, not every step";
  (void)crossing;
  squashed.GetTransform().SetLocalScale({1, 1, 1});
  // The box was left out for its zero height. A usable size brings it into the world straight
  // away, with no step before the check.
  flat.SetSize({1, 1});
  EXPECT_TRUE(flat.InWorld()) << "fixed data takes effect";
  engine::Log::RemoveHook(hook);
}

TEST(Colliders, RaycastAndPointQueriesFindTheRightCollider) {
  PhysicsScene scene;
  engine::GameObject& near = scene.Box("Near", {3, 0}, {1, 1});
  engine::GameObject& far = scene.Box("Far", {6, 0}, {1, 1});
  scene.Box("Zone", {1.5f, 0}, {1, 1}, {.isTrigger = true});

  // The direction has length 2 on purpose: the distance must still come out in world units. Near's
  // left face is at 3 - 0.5 = 2.5, and the trigger in front of it, spanning x 1 to 2, is skipped.
  auto hit = scene.Physics().Raycast({0, 0}, {2, 0}, 10, {.includeTriggers = false});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetGameObject(), &near);
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-4);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4);

  // With the default filter triggers count, so the zone's face at x = 1 is hit first. A ray of
  // length 0.9 stops just short of it.
  hit = scene.Physics().Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetGameObject().Name(), "Zone");
  EXPECT_FALSE(scene.Physics().Raycast({0, 0}, {1, 0}, 0.9f));
  EXPECT_FALSE(scene.Physics().Raycast({0, 0}, {0, 0}, 10)) << "no direction, no ray";

  // An inactive object drops out of the queries without a step, so the same ray now reaches Far.
  near.SetActive(false);
  hit = scene.Physics().Raycast({0, 0}, {1, 0}, 10, {.includeTriggers = false});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetGameObject(), &far);

  // Over shares Far's centre but is half its size: both contain (6, 0), while (6, 0.4) lies above
  // Over's top at 0.25 and leaves Far as the one answer.
  engine::GameObject& overlap = scene.Box("Over", {6, 0}, {0.5f, 0.5f});
  const auto all = scene.Physics().OverlapPointAll({6, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0]->GetGameObject(), &far) << "in the order they joined";
  EXPECT_EQ(&all[1]->GetGameObject(), &overlap);
  EXPECT_EQ(scene.Physics().OverlapPoint({6, 0.4f}), far.GetComponent<engine::BoxCollider2D>());
  EXPECT_EQ(scene.Physics().OverlapPoint({0, 5}), nullptr);
}

}  // namespace
