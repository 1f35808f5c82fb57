/*
 * Tests scene changes and the searches over a world's objects. Scenes are registered as an index,
 * a name and a function that fills the world. LoadSceneNow builds a scene on the spot, while
 * LoadScene only queues it and the switch comes at the end of the next frame. Probes log which
 * objects are torn down, built or left alone by the switch.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessApp.h"
#include "tests/unit/engine/scene/Probe.h"

namespace {

using scene_test::Probe;
using scene_test::Steps;

TEST(SceneLoad, TakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::App& app = headless.App();
  app.Scenes().Register(0, "start", [&](engine::World& world) {
    // Marked to outlive scene changes, so its probe logs nothing when the next scene replaces this
    // one.
    world.CreateObject("sound").AddComponent<Probe>(steps, "sound").GetGameObject().DontDestroyOnLoad();
    world.CreateObject("splash").AddComponent<Probe>(steps, "splash");
  });
  app.Scenes().Register(1, "game", [&](engine::World& world) {
    world.CreateObject("control").AddComponent<Probe>(steps, "control");
  });
  ASSERT_TRUE(app.Scenes().LoadSceneNow(0));
  // Lets both probes receive Start now, so that it does not show up in the log of the switch.
  headless.RunFrames(1);
  steps.clear();

  ASSERT_TRUE(app.Scenes().LoadScene(1));
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 0);
  headless.RunFrames(1);
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 1);
  // The old scene is torn down before the new one is built. Control has no Start yet, because it
  // was created after that frame's own steps; it comes first in the next log.
  EXPECT_EQ(steps, (Steps{"splash:OnDisable", "splash:OnDestroy", "control:Awake", "control:OnEnable"}));
  EXPECT_NE(app.GetWorld().Find("sound"), nullptr);
  EXPECT_EQ(app.GetWorld().Find("splash"), nullptr);

  // Going back builds the start scene again; its objects are new, the survivor stays.
  steps.clear();
  app.Scenes().LoadScene(0);
  headless.RunFrames(1);
  EXPECT_EQ(steps, (Steps{"control:Start", "control:OnDisable", "control:OnDestroy", "sound:Awake", "sound:OnEnable",
                          "splash:Awake", "splash:OnEnable"}));
  // Three roots: the surviving sound, a second sound from building the scene again, and the new
  // splash.
  EXPECT_EQ(app.GetWorld().RootCount(), 3u);
}

TEST(SceneLoad, UnknownSceneChangesNothing) {
  testing_support::HeadlessApp headless;
  EXPECT_FALSE(headless.App().Scenes().LoadScene(9));
  // The refused load left nothing in the queue, so there is no pending scene to switch to.
  EXPECT_FALSE(headless.App().Scenes().LoadPending());
}

TEST(SceneLoad, FindSeesActiveObjectsOnlyAndFindObjectsOfTypeCanSeeAll) {
  Steps steps;
  testing_support::HeadlessApp headless;
  engine::World& world = headless.World();
  world.CreateObject("a").AddComponent<Probe>(steps, "a");
  engine::GameObject& b = world.CreateObject("b");
  b.AddComponent<Probe>(steps, "b");
  b.SetTag("Ball");
  b.SetActive(false);
  EXPECT_EQ(world.Find("b"), nullptr);
  EXPECT_EQ(world.FindWithTag("Ball"), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
  // Passing true includes components on inactive objects, which adds the one on b.
  EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
  b.SetActive(true);
  EXPECT_EQ(world.FindWithTag("Ball"), &b);
}

}  // namespace
