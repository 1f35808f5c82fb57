/*
 * Runs small scenes for a known number of steps and compares the callbacks the objects received
 * with motion worked out by hand. Recorder components on one or both sides of a contact store
 * entries such as TriggerEnter:Ball, and many tests compare the whole list, so a missing, repeated
 * or misplaced callback shows up. The recorders are attached before the steps they are meant to
 * observe. A step lasts 0.02 s, so a step count is also a time: 60 steps are 1.2 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/World.h"
#include "tests/unit/engine/physics/PhysicsScene.h"

namespace {

using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::PhysicsScene;
using physics_test::Recorder;
using Calls = std::vector<std::string>;

// Launched from the origin at (2, 6) the ball passes x = 1 at t = 0.5 s, y = 1.775.
TEST(Contacts, ALaunchedBallEntersAndLeavesATriggerZoneOnce) {
  PhysicsScene scene;
  engine::GameObject& zone = scene.Box("Zone", {1, 1.775f}, {0.6f, 0.6f}, {.isTrigger = true});
  auto& zoneLog = zone.AddComponent<Recorder>();
  engine::GameObject& ball = scene.Ball({0, 0}, 0.1f);
  auto& ballLog = ball.AddComponent<Recorder>();
  ball.GetComponent<Rigidbody2D>()->SetVelocity({2, 6});

  bool insideWhenEntered = false;
  int entersSeen = 0;
  for (int i = 0; i < 60; ++i) {
    scene.Steps(1);
    // Taken once, in the frame that brings the first callback. The list keeps its single entry
    // until the ball leaves, so without entersSeen each later frame would overwrite the result.
    if (zoneLog.calls.size() == 1 && entersSeen == 0) {
      entersSeen = 1;
      // Callbacks run after the pose is written back: the transform is where the ball is.
      const engine::Vec3 p = ball.GetTransform().Position();
      // 0.4 is the zone's half size of 0.3 plus the ball's radius of 0.1, the furthest the centre
      // can be on either axis while the two overlap.
      insideWhenEntered = std::abs(p.x - 1) < 0.4f && std::abs(p.y - 1.775f) < 0.4f;
    }
  }
  EXPECT_EQ(zoneLog.calls, (Calls{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  EXPECT_EQ(ballLog.calls, (Calls{"TriggerEnter:Zone", "TriggerExit:Zone"}));
  EXPECT_TRUE(insideWhenEntered);
  EXPECT_GT(zoneLog.stays, 3) << "stays every step in between";
  EXPECT_EQ(zoneLog.stays, ballLog.stays);
  // Undisturbed, the ball covers 2 * 1.2 = 2.4 units in 60 steps.
  EXPECT_GT(ball.GetTransform().Position().x, 2) << "a trigger pushes nothing";
}

TEST(Contacts, ABallBouncesOffAStaticFloorWithItsBounciness) {
  PhysicsScene scene;
  engine::GameObject& floor = scene.Box("Floor", {0, -0.5f}, {10, 1});
  auto& floorLog = floor.AddComponent<Recorder>();
  engine::GameObject& ball = scene.Ball({0, 2}, 0.25f, {.bounciness = 0.5f});
  auto& ballLog = ball.AddComponent<Recorder>();
  auto& body = *ball.GetComponent<Rigidbody2D>();

  float upward = 0;
  for (int i = 0; i < 45; ++i) {  // the first bounce comes after 0.6 s, the second after 1.2 s
    scene.Steps(1);
    // Before the contact the ball just falls. After it gravity slows the rise at each step, so the
    // largest value seen is the speed right after the bounce.
    if (!floorLog.collisions.empty()) upward = std::max(upward, body.Velocity().y);
  }
  // 45 steps are 0.9 s, between the first and second bounce, so exactly one collision is expected.
  // The ASSERT also guards the index on the next line.
  ASSERT_EQ(floorLog.collisions.size(), 1u);
  const engine::Collision2D& hit = floorLog.collisions[0];
  EXPECT_EQ(hit.tag, "Ball");
  EXPECT_EQ(hit.gameObject, &ball);
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.otherCollider, floor.GetComponent<engine::BoxCollider2D>());
  EXPECT_NEAR(hit.point.y, 0, 0.05f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4) << "from the floor towards the ball";
  const float impact = -hit.relativeVelocity.y;
  // The bottom of the ball falls from 1.75 to the floor's top at 0, which gives about 5.86. One
  // step of gravity changes the speed by about 0.2, hence the wide tolerance.
  EXPECT_NEAR(impact, std::sqrt(2 * 9.81f * 1.75f), 0.3f);
  EXPECT_NEAR(upward, 0.5f * impact, 0.05f * impact) << "half the speed comes back";
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  EXPECT_EQ(ballLog.collisions[0].tag, "Floor");
  // The ball receives the same contact seen from its side: the normal and the relative velocity
  // both change sign.
  EXPECT_NEAR(ballLog.collisions[0].normal.y, -1, 1e-4);
  EXPECT_NEAR(ballLog.collisions[0].relativeVelocity.y, impact, 1e-4);
  EXPECT_EQ(ballLog.calls.front(), "CollisionEnter:Floor");
  EXPECT_NE(std::find(ballLog.calls.begin(), ballLog.calls.end(), "CollisionExit:Floor"), ballLog.calls.end());
}

// A zone that destroys whatever enters it.
class Destroyer : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter2D(const engine::Collider2D& other) override {
    ++enters;
    // The ball lives on until the end of the frame, so the second zone's callback could still be
    // delivered in this step; the test requires that it is not.
    engine::Destroy(other.GetGameObject());
  }
  void OnTriggerExit2D(const engine::Collider2D&) override { ++exits; }
};

TEST(Contacts, DestroyingAnObjectInACallbackEndsItsCallbacksSafely) {
  PhysicsScene scene;
  // Two zones on the same spot: whichever hears first destroys the ball, the other hears nothing.
  engine::GameObject& z1 = scene.Box("Zone", {0, 0}, {1, 1}, {.isTrigger = true});
  engine::GameObject& z2 = scene.Box("Zone", {0, 0}, {1, 1}, {.isTrigger = true});
  auto& d1 = z1.AddComponent<Destroyer>();
  auto& d2 = z2.AddComponent<Destroyer>();
  engine::GameObject& ball = scene.Ball({0, 1.5f}, 0.2f);
  auto& ballLog = ball.AddComponent<Recorder>();
  engine::Ref<engine::GameObject> ref = &ball;
  // The ball touches the zones after about 0.4 s. Had it survived, it would have fallen out of
  // their lower side well within these 0.8 s, so the exit count of 0 says something.
  scene.Steps(40);
  EXPECT_FALSE(ref) << "destroyed at the end of the frame";
  EXPECT_EQ(d1.enters + d2.enters, 1);
  EXPECT_EQ(d1.exits + d2.exits, 0) << "a destroyed collider is not reported leaving";
  (void)ballLog;  // freed with the ball: ASan checks nothing reaches it afterwards
  // The two zones remain. They have no Rigidbody2D, yet each static collider counts as a body
  // here.
  EXPECT_EQ(scene.Physics().BodyCount(), 2);

  // The receiver destroys its own object: its later components hear nothing more.
  scene.Box("Pit", {5, 0}, {1, 1}, {.isTrigger = true});
  engine::GameObject& selfDestroyer = scene.Ball({5, 3}, 0.2f);
  class Quit : public engine::Component, public engine::PhysicsCallbacks2D {
    void OnTriggerEnter2D(const engine::Collider2D&) override { engine::Destroy(GetGameObject()); }
  };
  // Quit is added before the Recorder so that it comes first in component order; the Recorder is
  // the later component that must hear nothing.
  selfDestroyer.AddComponent<Quit>();
  auto& late = selfDestroyer.AddComponent<Recorder>();
  // Starts at -1 so that a loop that never ran would fail the check for 0.
  int lateCalls = -1;
  for (int i = 0; i < 60 && scene.World().Find("ball"); ++i) {
    // Read before the step, because the step may destroy the ball and free the Recorder with it.
    // Find looks for the name "ball", which the first ball had too, so this relies on that one
    // being gone.
    lateCalls = static_cast<int>(late.calls.size());
    scene.Steps(1);
  }
  EXPECT_EQ(lateCalls, 0);
  EXPECT_EQ(scene.World().Find("ball"), nullptr);
}

TEST(Contacts, DeactivatingEndsContactsAndTheOtherSideHearsTheExit) {
  PhysicsScene scene;
  engine::GameObject& zone = scene.Box("Zone", {0, 0}, {2, 2}, {.isTrigger = true});
  auto& zoneLog = zone.AddComponent<Recorder>();
  // Without gravity the ball stays in the middle of the zone, so any exit or new enter comes from
  // switching it off and on.
  engine::GameObject& ball = scene.Ball({0, 0}, 0.2f, {}, {.gravityScale = 0});
  auto& ballLog = ball.AddComponent<Recorder>();
  scene.Steps(2);
  ASSERT_EQ(zoneLog.calls, (Calls{"TriggerEnter:Ball"}));

  ball.SetActive(false);
  scene.Steps(2);
  EXPECT_EQ(zoneLog.calls, (Calls{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  EXPECT_EQ(ballLog.calls, (Calls{"TriggerEnter:Zone"})) << "an inactive object gets no callbacks";

  // Coming back inside the zone counts as a new contact, so a second enter is due although the
  // ball has not moved.
  ball.SetActive(true);
  scene.Steps(2);
  EXPECT_EQ(zoneLog.calls.back(), "TriggerEnter:Ball");

  // A disabled collider leaves the world too (a ball's grace period after launch).
  ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
  scene.Steps(1);
  EXPECT_EQ(zoneLog.calls.back(), "TriggerExit:Ball");
  // While the collider stays disabled the list must not grow: the exit is reported once, not at
  // every step.
  const size_t count = zoneLog.calls.size();
  scene.Steps(5);
  EXPECT_EQ(zoneLog.calls.size(), count);
  ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
  scene.Steps(1);
  EXPECT_EQ(zoneLog.calls.back(), "TriggerEnter:Ball");
}

TEST(Contacts, ACollisionReachesTheBodysObjectWhenTheColliderSitsOnAChild) {
  PhysicsScene scene;
  scene.Box("Floor", {0, -0.5f}, {10, 1});
  engine::GameObject& basket = scene.World().CreateObject("basket");
  basket.SetTag("Basket");
  basket.GetTransform().SetPosition({0, 1, 0});
  auto& body = basket.AddComponent<Rigidbody2D>();
  auto& basketLog = basket.AddComponent<Recorder>();
  engine::GameObject& rim = scene.World().CreateObject("rim", &basket);
  rim.GetTransform().SetLocalPosition({0, -0.5f, 0});
  rim.AddComponent<engine::BoxCollider2D>(Vec2{1, 0.2f});
  auto& rimLog = rim.AddComponent<Recorder>();
  // The rim's centre hangs 0.5 below the basket and its box reaches 0.1 lower, so the basket comes
  // to rest at y = 0.6. Both recorders hear the landing, though the rim has no body of its own.
  scene.Steps(60);
  EXPECT_EQ(rim.GetComponent<engine::BoxCollider2D>()->AttachedRigidbody(), &body);
  EXPECT_EQ(basketLog.calls.front(), "CollisionEnter:Floor");
  EXPECT_EQ(rimLog.calls.front(), "CollisionEnter:Floor");
  EXPECT_NEAR(basket.GetTransform().Position().y, 0.6f, 0.02f) << "resting on the rim's bottom";
}

// A floor of many segments and a concave zone are one collider each: one enter, one exit.
TEST(Contacts, CollidersOfSeveralPiecesBeginAndEndOnce) {
  PhysicsScene scene;
  engine::GameObject& floor = scene.World().CreateObject("Floor");
  floor.SetTag("Floor");
  std::vector<Vec2> line;
  // 21 points from x = -5 to 5 make 20 segments of 0.5, so the ball crosses many joints on its
  // way.
  for (int i = 0; i <= 20; ++i) line.push_back({-5.0f + 0.5f * static_cast<float>(i), 0});
  floor.AddComponent<engine::EdgeCollider2D>(line, engine::ColliderDef{.friction = 0});
  engine::GameObject& zone = scene.World().CreateObject("Zone");
  zone.SetTag("Zone");
  zone.GetTransform().SetPosition({0, 0.5f, 0});
  // A U of three triangles' worth: the ball passes through its bottom.
  zone.AddComponent<engine::PolygonCollider2D>(
      std::vector<Vec2>{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {-0.5f, 0}, {-0.5f, 0.5f}, {-1, 0.5f}},
      engine::ColliderDef{.isTrigger = true});
  // With a radius of 0.25 the ball starts touching the floor. No friction on either side keeps its
  // speed at 4, so 100 steps take it from x = -4 to about 4.
  engine::GameObject& ball = scene.Ball({-4, 0.25f}, 0.25f, {.friction = 0});
  auto& log = ball.AddComponent<Recorder>();
  ball.GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
  scene.Steps(100);
  EXPECT_GT(ball.GetTransform().Position().x, 3) << "rolled over the whole floor";
  // No CollisionExit is expected: the ball is still on the floor at the end, and passing from one
  // segment to the next must not end the contact.
  EXPECT_EQ(log.calls, (Calls{"CollisionEnter:Floor", "TriggerEnter:Zone", "TriggerExit:Zone"}));
  EXPECT_GT(log.stays, 0);
  // The ball overlaps the zone for 2 + 0.5 units of travel, about 0.63 s or 31 steps. Counting
  // each convex piece separately would go well beyond that.
  EXPECT_LT(log.stays, 40) << "one stay per step, not one per piece";
}

// The same scene run twice gives the same poses, bit for bit, and the same callbacks in the
// same order.
TEST(Contacts, TheSameSceneRunsTheSameWayTwice) {
  // Each call builds and tears down a whole scene and returns copies of the results, so the two
  // runs share no objects.
  const auto run = [] {
    PhysicsScene scene;
    // The first point is repeated at the end to close the outline: five points give four walls.
    scene.World().CreateObject("Box").AddComponent<engine::EdgeCollider2D>(
        std::vector<Vec2>{{-2, 6}, {-2, 0}, {2, 0}, {2, 6}, {-2, 6}});
    std::vector<std::string> calls;
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < 30; ++i) {
      // Three rows of ten: i = 17 is column 7 of row 1, at (0.6, 1.4). Columns are 0.3 apart and
      // the balls 0.24 wide, so none overlap at the start.
      engine::GameObject& ball = scene.Ball({-1.5f + 0.3f * static_cast<float>(i % 10), 1 + 0.4f * static_cast<float>(i / 10)},
                                            0.12f, {.bounciness = 0.5f});
      // A tag of its own for each ball lets the recorded calls tell which ball was touched, not
      // just that one was.
      ball.SetTag(engine::Concat("b", i));
      ball.GetComponent<Rigidbody2D>()->SetVelocity({static_cast<float>(i % 7) - 3, 2});
      balls.push_back(&ball);
    }
    auto& log = balls[0]->AddComponent<Recorder>();
    scene.Steps(150);
    std::vector<float> poses;
    for (const engine::GameObject* b : balls) {
      poses.push_back(b->GetTransform().Position().x);
      poses.push_back(b->GetTransform().Position().y);
      poses.push_back(b->GetTransform().Rotation());
    }
    return std::make_pair(poses, log.calls);
  };
  const auto first = run();
  const auto second = run();
  // Compared exactly, with no tolerance: one differing bit in a pose is enough to fail.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  // Two empty lists would also be equal, so this makes sure that ball 0 really had contacts.
  EXPECT_GT(first.second.size(), 2u);
}

TEST(Contacts, ReparentingMovesAColliderToItsNewBody) {
  PhysicsScene scene;
  // Without gravity the right ball stays put, and so does a collider attached to it.
  scene.Physics().SetGravity({0, 0});
  engine::GameObject& left = scene.Ball({-2, 0}, 0.1f);
  engine::GameObject& right = scene.Ball({2, 0}, 0.1f);
  left.GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
  engine::GameObject& hand = scene.World().CreateObject("hand", &left);
  hand.GetTransform().SetLocalPosition({0.5f, 0, 0});
  auto& grip = hand.AddComponent<engine::CircleCollider2D>(0.1f);
  EXPECT_EQ(grip.AttachedRigidbody(), left.GetComponent<Rigidbody2D>());

  hand.SetParent(&right);  // keeps its world place, (-1.5, 0)
  scene.Steps(1);
  EXPECT_EQ(grip.AttachedRigidbody(), right.GetComponent<Rigidbody2D>());
  EXPECT_EQ(scene.Physics().OverlapPoint({-1.5f, 0}), &grip) << "the shape stayed where the object is";

  hand.SetParent(nullptr);
  scene.Steps(1);
  EXPECT_EQ(grip.AttachedRigidbody(), nullptr) << "on its own it is a static collider";
  // Left, right and the grip, which now needs a static body of its own.
  EXPECT_EQ(scene.Physics().BodyCount(), 3);
  // Disabled before the child exists, so the new collider has to find no usable body above it from
  // the start.
  right.GetComponent<Rigidbody2D>()->SetEnabled(false);
  engine::GameObject& child = scene.World().CreateObject("child", &right);
  auto& orphan = child.AddComponent<engine::CircleCollider2D>(0.1f);
  EXPECT_EQ(orphan.AttachedRigidbody(), nullptr) << "a disabled body carries nothing";
}

TEST(Contacts, CategoryAndMaskDecideWhoTouches) {
  PhysicsScene scene;
  // The mask is 0xFFFD, every category but 0x0002. The floor's refusal alone keeps the two apart;
  // the ghost's own mask is left at its default.
  scene.Box("Floor", {0, -0.5f}, {10, 1}, {.maskBits = 0xFFFF & ~0x0002});
  engine::GameObject& ghost = scene.Ball({-1, 1}, 0.2f, {.categoryBits = 0x0002});
  engine::GameObject& solid = scene.Ball({1, 1}, 0.2f);
  scene.Steps(60);
  EXPECT_LT(ghost.GetTransform().Position().y, -1) << "fell through";
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.2f, 0.02f);
  // The ray runs down the ghost's column from y = 5 to -15, past where it has fallen. It asks for
  // category 0x0002, which the ghost has just left, so nothing may be hit.
  ghost.GetComponent<engine::CircleCollider2D>()->SetFilter(0x0001, 0xFFFF);
  EXPECT_EQ(scene.Physics().Raycast({-1, 5}, {0, -1}, 20, {.maskBits = 0x0002}), std::nullopt);
}

}  // namespace
