/*
 * Tests copying an object together with its children and components. Ball holds one reference into
 * the copied tree and one out of it, and counts its own wake-ups, which shows how references are
 * redirected and when the copy comes to life. Probe logs the lifecycle order of an active copy,
 * and NotCopyable stands for a component that cannot be duplicated. The first test keeps its
 * original inactive, so that nothing wakes until the copy is switched on.
 */
#include <gtest/gtest.h>

#include "engine/scene/CloneMap.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"
#include "tests/unit/engine/scene/Probe.h"

namespace {

class Ball : public engine::Component {
 public:
  float speed = 1;
  engine::Ref<engine::GameObject> trail;  // a child of the same template
  engine::Ref<engine::GameObject> court;  // outside the template
  int awakes = 0;

 protected:
  void Awake() override {
    ++awakes;
    // Every copy's references are redirected before any lifecycle step runs.
    sawOwnTrail = trail && trail->IsChildOf(GetGameObject());
  }
  // The copied field still refers to the original's child, so it is looked up in the map and
  // replaced. The court reference is left alone here and keeps its target.
  void OnCloned(const engine::CloneMap& map) override { trail = map.Map(trail); }

 public:
  bool sawOwnTrail = false;
};

class NotCopyable : public engine::Component {
 public:
  NotCopyable() = default;
  // With no copy constructor the component cannot be duplicated, so Instantiate leaves it out of
  // the copy.
  NotCopyable(const NotCopyable&) = delete;
};

TEST(Instantiate, CopiesAnInactiveTemplateWithItsChildrenAndFields) {
  testing_support::HeadlessApp headless;
  engine::World& world = headless.World();
  engine::GameObject& court = world.CreateObject("court");
  engine::GameObject& tpl = world.CreateObject("pf_ball");
  // Must come before AddComponent: on an active object the Ball would wake as soon as it was
  // added, and the template's count would not stay 0.
  tpl.SetActive(false);
  tpl.SetTag("Ball");
  tpl.GetTransform().SetLocalPosition({1, 2, 0});
  engine::GameObject& trail = world.CreateObject("trail", &tpl);
  Ball& ball = tpl.AddComponent<Ball>();
  ball.speed = 4.5f;
  ball.trail = &trail;
  ball.court = &court;

  engine::GameObject& copy = engine::Instantiate(tpl, &court);
  EXPECT_FALSE(copy.ActiveSelf()) << "a template's copy is inactive until switched on";
  EXPECT_EQ(copy.Name(), "pf_ball");
  EXPECT_EQ(copy.Tag(), "Ball");
  EXPECT_EQ(copy.Parent(), &court);
  // The local position is carried over as it is, under the new parent.
  EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0}));
  ASSERT_EQ(copy.ChildCount(), 1u);
  Ball* copied = copy.GetComponent<Ball>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &ball);
  EXPECT_FLOAT_EQ(copied->speed, 4.5f);
  EXPECT_EQ(copied->trail.Get(), &copy.Child(0)) << "inner references point at the copy";
  EXPECT_EQ(copied->court.Get(), &court) << "outer references stay";
  EXPECT_EQ(copied->awakes, 0);

  // Only now does the copy wake, and by then its trail already points at its own child.
  copy.SetActive(true);
  EXPECT_EQ(copied->awakes, 1);
  EXPECT_TRUE(copied->sawOwnTrail);
  EXPECT_EQ(ball.awakes, 0) << "the template itself never wakes";
}

TEST(Instantiate, ActiveOriginalGivesAnActiveCopyAwakenedOnce) {
  scene_test::Steps steps;
  testing_support::HeadlessApp headless;
  engine::GameObject& original = headless.World().CreateObject("fx");
  engine::GameObject& child = headless.World().CreateObject("spark", &original);
  original.AddComponent<scene_test::Probe>(steps, "fx");
  child.AddComponent<scene_test::Probe>(steps, "spark");
  // Adding probes to active objects has already logged their own steps. Clearing leaves only what
  // the copy causes.
  steps.clear();
  engine::GameObject& copy = engine::Instantiate(original);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  // The copied probes keep the same names and the same log pointer, so the copy's steps appear
  // under the original names: parent first, each component enabled right after it wakes.
  EXPECT_EQ(steps, (scene_test::Steps{"fx:Awake", "fx:OnEnable", "spark:Awake", "spark:OnEnable"}));
}

TEST(Instantiate, SkipsAComponentThatCannotBeCopied) {
  testing_support::HeadlessApp headless;
  engine::GameObject& original = headless.World().CreateObject("x");
  original.AddComponent<NotCopyable>();
  original.AddComponent<Ball>();
  engine::GameObject& copy = engine::Instantiate(original);
  EXPECT_EQ(copy.GetComponent<NotCopyable>(), nullptr);
  EXPECT_NE(copy.GetComponent<Ball>(), nullptr);
}

}  // namespace
