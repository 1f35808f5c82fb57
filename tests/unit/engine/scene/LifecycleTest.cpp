/*
 * Pins down the order in which components receive their lifecycle steps. Probe components write
 * each step to a log, and the tests compare that log after activating, disabling, destroying,
 * pausing or shutting down. Some steps come at once, inside the call that causes them, while Start
 * and destruction wait for a frame to run. Tests therefore clear the log between phases, so that a
 * comparison covers one phase only. In each test the log is declared before the app, because
 * probes write to it through a pointer until they are destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "tests/support/HeadlessApp.h"
#include "tests/unit/engine/scene/Probe.h"

namespace {

using scene_test::Probe;
using scene_test::Steps;

TEST(Lifecycle, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstFrame) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("a");
  Probe& probe = object.AddComponent<Probe>(steps, "a");
  EXPECT_EQ(steps, (Steps{"a:Awake", "a:OnEnable"}));
  probe.recordFrames = true;
  // Long enough for exactly one fixed step in the frame, which is why FixedUpdate appears once
  // below.
  headless.App().GetClock().SetSimulatedFrameTime(0.02);
  headless.RunFrames(1);
  EXPECT_EQ(steps, (Steps{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ActivationFollowsTheHierarchyParentsFirst) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::World& world = headless.World();
  engine::GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  engine::GameObject& child = world.CreateObject("child", &parent);
  engine::GameObject& hidden = world.CreateObject("hidden", &parent);
  // Switched off by its own flag, so activating the parent later does not wake it, and its name
  // appears in none of the logs.
  hidden.SetActive(false);
  parent.AddComponent<Probe>(steps, "parent");
  child.AddComponent<Probe>(steps, "child");
  hidden.AddComponent<Probe>(steps, "hidden");
  EXPECT_TRUE(steps.empty()) << "nothing awakes under an inactive parent";
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  // Waking happens inside this call, one object at a time: the parent is awake and enabled before
  // the child begins.
  parent.SetActive(true);
  EXPECT_EQ(steps, (Steps{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));
  steps.clear();

  parent.SetActive(false);
  EXPECT_EQ(steps, (Steps{"parent:OnDisable", "child:OnDisable"}));
  steps.clear();

  parent.SetActive(true);
  // No frame has run before this one, so both Start steps are still owed, and they come after both
  // OnEnable steps.
  headless.RunFrames(1);
  EXPECT_EQ(steps, (Steps{"parent:OnEnable", "child:OnEnable", "parent:Start", "child:Start"}))
      << "Awake runs once; Start once, at the first frame it is active";
}

TEST(Lifecycle, DisabledComponentAwakesButDoesNotEnableOrStart) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("a");
  object.SetActive(false);
  Probe& probe = object.AddComponent<Probe>(steps, "a");
  // Set while the object is inactive, before anything has woken. Activation then gives Awake,
  // which needs only an active object, while OnEnable and Start also need an enabled component.
  probe.SetEnabled(false);
  object.SetActive(true);
  headless.RunFrames(2);
  EXPECT_EQ(steps, (Steps{"a:Awake"}));
  probe.SetEnabled(true);
  headless.RunFrames(1);
  EXPECT_EQ(steps, (Steps{"a:Awake", "a:OnEnable", "a:Start"}));
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::GameObject& parent = headless.World().CreateObject("parent");
  engine::GameObject& child = headless.World().CreateObject("child", &parent);
  Probe& probe = parent.AddComponent<Probe>(steps, "parent");
  child.AddComponent<Probe>(steps, "child");
  headless.App().GetClock().SetSimulatedFrameTime(0.005);  // no fixed step in these frames
  // Uses up the Start steps, which would otherwise show up in the log of the frame under test.
  headless.RunFrames(1);
  steps.clear();

  // Only the parent's probe records frame steps, so the child's Update and LateUpdate do not
  // appear below.
  probe.recordFrames = true;
  engine::Destroy(parent);
  EXPECT_TRUE(parent.IsDestroying());
  EXPECT_TRUE(child.IsDestroying());
  EXPECT_TRUE(steps.empty());
  headless.RunFrames(1);
  // The doomed objects still get a full frame. Then the whole subtree is disabled before any of it
  // is destroyed, parent first in both passes.
  EXPECT_EQ(steps, (Steps{"parent:Update", "parent:LateUpdate", "parent:OnDisable", "child:OnDisable",
                          "parent:OnDestroy", "child:OnDestroy"}));
  EXPECT_EQ(headless.World().RootCount(), 0u);
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("a");
  Probe& first = object.AddComponent<Probe>(steps, "first");
  object.AddComponent<Probe>(steps, "second");
  steps.clear();
  engine::Destroy(first);
  headless.RunFrames(1);
  EXPECT_EQ(object.ComponentCount(), 1u);
  // No frame had run before Destroy, so the component being destroyed still receives its Start in
  // this frame and goes at its end.
  EXPECT_EQ(steps, (Steps{"first:Start", "second:Start", "first:OnDisable", "first:OnDestroy"}));
}

TEST(Lifecycle, PauseAndQuitReachLiveComponents) {
  Steps steps;
  testing_support::HeadlessApp headless;
  headless.World().CreateObject("on").AddComponent<Probe>(steps, "on");
  engine::GameObject& off = headless.World().CreateObject("off");
  off.AddComponent<Probe>(steps, "off");
  // Deactivated only after it has woken, so it is owed an OnDestroy at shutdown, but no pause, no
  // quit and no second OnDisable.
  off.SetActive(false);
  steps.clear();
  headless.App().SetApplicationPaused(true);
  headless.App().SetApplicationPaused(true);  // no change, no second call
  headless.App().SetApplicationPaused(false);
  headless.App().Shutdown();
  EXPECT_EQ(steps, (Steps{"on:Pause", "on:Resume", "on:Quit", "on:OnDisable", "on:OnDestroy", "off:OnDestroy"}));
}

}  // namespace
