/*
 * Tests how a transform combines with those of its parents, and what happens to it when the parent
 * changes. Expected positions are worked out by hand and compared within a small tolerance, since
 * rotation in floating point is not exact.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"

namespace {

void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(Transform, ComposesUpTheParentChainAndBack) {
  testing_support::HeadlessApp headless;
  engine::World& world = headless.World();
  engine::GameObject& parent = world.CreateObject("parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalRotation(90);
  parent.GetTransform().SetLocalScale({2, 2, 1});
  engine::GameObject& child = world.CreateObject("child", &parent);
  child.GetTransform().SetLocalPosition({1, 0, 0});

  // The child's (1, 0) is scaled to (2, 0), turned 90 degrees to (0, 2) and moved by (10, 0),
  // giving (10, 2).
  ExpectNear(child.GetTransform().Position(), {10, 2, 0});
  EXPECT_FLOAT_EQ(child.GetTransform().Rotation(), 90);
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});

  child.GetTransform().SetPosition({10, 0, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {0, 0, 0});
  // The same steps undone in reverse: (10, 4) less the parent's position is (0, 4), turned back it
  // is (4, 0), and halved it is (2, 0).
  ExpectNear(parent.GetTransform().InverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPlaceUnlessAskedNotTo) {
  testing_support::HeadlessApp headless;
  engine::World& world = headless.World();
  engine::GameObject& a = world.CreateObject("a");
  a.GetTransform().SetLocalPosition({5, 5, 0});
  engine::GameObject& b = world.CreateObject("b");
  b.GetTransform().SetLocalPosition({1, 1, 0});
  b.SetParent(&a);
  // Keeping the world place at (1, 1) under a parent at (5, 5) makes the local position (-4, -4).
  ExpectNear(b.GetTransform().Position(), {1, 1, 0});
  // With false the local (-4, -4) is kept instead, and without a parent it becomes the world
  // position.
  b.SetParent(nullptr, false);
  ExpectNear(b.GetTransform().Position(), {-4, -4, 0});
  a.SetParent(&b);
  b.SetParent(&a);  // would make a loop: refused
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_EQ(b.FindChild("a"), &a);
}

}  // namespace
