// The effect pool: copies made at start-up, handed out oldest first, back when finished.
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "framework/EffectManager.h"
#include "framework/widgets/ParticleControl.h"
#include "framework/widgets/ParticleFollow.h"
#include "framework/widgets/PaticleSystem_AutoOff.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Checks the effect pool and the small components that go with particle effects. The fixture
// registers one short effect with three copies and runs a frame so that the manager can make them.
// Tests then take copies through the static `EffectManager::Create` and watch the ready count fall
// and recover as simulated time passes. The manager is reached through a static instance, which
// has to be cleared after each test. The last test works on emitters of its own, outside the pool.
class EffectManagerTest : public ::testing::Test {
 protected:
  EffectManagerTest() {
    engine::World& world = app.World();
    manager = &world.CreateObject("EffectManager").AddComponent<EffectManager>();
    // Four particles burst at once and live 0.2 s in an effect of 0.3 s that does not loop, so a
    // copy is finished soon after it is handed out.
    engine::GameObject& fx = world.CreateObject("JumpEffect");
    auto& emitter = fx.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
        .duration = 0.3, .looping = false, .playOnAwake = false, .rateOverTime = 0,
        .bursts = {{.time = 0, .count = 4}}, .lifetime = {0.2f, 0.2f}});
    fx.AddComponent<PoolParticle>().particle = &emitter;
    // The entry must be in the list before the frame below, in which the manager makes its copies.
    manager->infoPoolList.push_back({.item = &fx, .poolCount = 3});
    app.RunFrames(1);
  }
  // This body runs before `app` and its world are destroyed, so the static pointer does not
  // outlive the manager it points to.
  ~EffectManagerTest() override { EffectManager::SetInstance(nullptr); }

  testing_support::HeadlessApp app;
  // Not owned here: the component belongs to the world inside `app`.
  EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, AFourthRequestWhileThreePlayShowsNothing) {
  EXPECT_EQ(manager->ReadyCount("JumpEffect"), 3u);
  PoolParticle* first = EffectManager::Create("JumpEffect", {1, 2, 0}, {}, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform().Position().x, 1);
  EXPECT_NE(EffectManager::Create("JumpEffect", {}, {}, nullptr, nullptr), nullptr);
  EXPECT_NE(EffectManager::Create("JumpEffect", {}, {}, nullptr, nullptr), nullptr);
  // All three copies are out and none has finished, as no frame has run since. The pool does not
  // grow; the caller gets null and must expect it, just as for an unknown name.
  EXPECT_EQ(EffectManager::Create("JumpEffect", {}, {}, nullptr, nullptr), nullptr);
  EXPECT_EQ(EffectManager::Create("NoSuchEffect", {}, {}, nullptr, nullptr), nullptr);
}

TEST_F(EffectManagerTest, FinishedCopiesComeBackAndAreReusedInOrder) {
  PoolParticle* a = EffectManager::Create("JumpEffect", {}, {}, nullptr, nullptr);
  PoolParticle* b = EffectManager::Create("JumpEffect", {}, {}, nullptr, nullptr);
  ASSERT_TRUE(a && b);
  // The effect is over by 0.3 s, which leaves some 18 frames to check three copies at one a frame.
  app.RunSeconds(0.6);  // particles gone; one copy checked per frame
  EXPECT_EQ(manager->ReadyCount("JumpEffect"), 3u);
  EXPECT_FALSE(a->GetGameObject().ActiveSelf());
  // The copy never handed out is first in the queue, then the ones that came back.
  PoolParticle* next = EffectManager::Create("JumpEffect", {}, {}, nullptr, nullptr);
  // With a and b taken, the third copy waits at the head of the queue and they return behind it,
  // so neither can be next.
  EXPECT_NE(next, a);
  EXPECT_NE(next, b);
}

TEST_F(EffectManagerTest, FarFromTheMainPositionShowsNothingAndTakesNoCopy) {
  // The effect is asked for 50 units along x while the main position is next to the origin.
  EXPECT_EQ(EffectManager::Create("JumpEffect", {50, 0, 0}, {0.001f, 0, 0}, nullptr, nullptr), nullptr);
  EXPECT_EQ(manager->ReadyCount("JumpEffect"), 3u);
}

TEST_F(EffectManagerTest, CompanionsSwitchOffFollowAndPauseEmission) {
  engine::World& world = app.World();
  engine::GameObject& oneShot = world.CreateObject("OneShot");
  auto& burst = oneShot.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
      .duration = 0.2, .looping = false, .rateOverTime = 0, .bursts = {{.time = 0, .count = 3}},
      .lifetime = {0.2f, 0.2f}});
  oneShot.AddComponent<PaticleSystem_AutoOff>().particle = &burst;
  engine::GameObject& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({3, 4, 0});
  oneShot.AddComponent<ParticleFollow>().targetFollow = &target;
  app.RunFrames(2);
  EXPECT_TRUE(oneShot.ActiveSelf());
  // The height of 4 comes from the target, as the effect itself was never placed.
  EXPECT_FLOAT_EQ(oneShot.GetTransform().Position().y, 4);
  app.RunSeconds(0.6);
  EXPECT_FALSE(oneShot.ActiveSelf()) << "off once its particles are gone";

  engine::GameObject& group = world.CreateObject("Group");
  auto& smoke = world.CreateObject("Smoke", &group).AddComponent<engine::ParticleEmitter>(
      engine::ParticleSettings{.rateOverTime = 12});
  auto& sparks = world.CreateObject("Sparks", &group).AddComponent<engine::ParticleEmitter>(
      engine::ParticleSettings{.rateOverTime = 30});
  // Both emitters are made as children first, because the control already lists them here, before
  // another frame has run.
  auto& control = group.AddComponent<ParticleControl>();
  EXPECT_EQ(control.particles.size(), 2u);
  control.StopEmission();
  EXPECT_EQ(smoke.Settings().rateOverTime, 0);
  EXPECT_EQ(sparks.Settings().rateOverTime, 0);
  control.PlayEmission();
  // The two rates differ, so this shows that each emitter gets back its own rate and not a shared
  // one.
  EXPECT_EQ(smoke.Settings().rateOverTime, 12);
  EXPECT_EQ(sparks.Settings().rateOverTime, 30);
  control.Set("Effects", 7);
  EXPECT_EQ(sparks.Settings().layer.order, 7);
}

}  // namespace
