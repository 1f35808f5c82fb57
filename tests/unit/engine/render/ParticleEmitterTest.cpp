/*
 * Steps particle emitters through a known number of 0.02 s frames and compares the result with
 * figures worked out by hand. A test puts ParticleSettings on an object in the world, runs frames,
 * then reads the live particles back through the emitter or through the draw commands it produces.
 * The frame in which a burst fires leaves its particles at age 0, so an age of 0.5 s takes 1 + 25
 * frames. Most tests run headless; the last one renders a real frame and checks its pixels.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/World.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using engine::Particle;
using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Vec2;

// Frames of exactly 0.02 s, so times add up without rounding doubts.
engine::AppSettings Frames50() {
  engine::AppSettings settings;
  settings.logToFile = false;
  settings.clock.simulatedFrameTime = 0.02;
  return settings;
}

// One particle a burst, flying along +x at 2 units/s: easy to follow.
ParticleSettings Straight(const std::function<void(ParticleSettings&)>& tweak = {}) {
  ParticleSettings s;
  s.rateOverTime = 0;
  // With the rate at 0 this burst is the only source, so a test can read Particles()[0] without
  // asking which particle it got.
  s.bursts = {{.time = 0, .count = 1}};
  s.looping = false;
  s.spreadAngle = 0;
  s.emitAngle = 0;
  // Speed, lifetime and size are ranges. Equal ends leave nothing to chance, which the exact
  // expectations below rely on.
  s.speed = {2, 2};
  s.lifetime = {1, 1};
  s.size = {0.4f, 0.4f};
  s.endSize = 0;
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  // Runs last so that a test can override any value set above. The check is needed because the
  // default argument is an empty std::function, and calling one throws.
  if (tweak) tweak(s);
  return s;
}

TEST(ParticleEmitter, BurstsAndRatesFillAFixedPoolForTheirLifetime) {
  testing_support::HeadlessApp headless(Frames50());
  engine::GameObject& fx = headless.World().CreateObject("fx");
  auto& burst = fx.AddComponent<ParticleEmitter>(ParticleSettings{
      .duration = 0.5, .looping = false, .rateOverTime = 0, .bursts = {{.time = 0, .count = 12}, {.time = 0.2, .count = 3}},
      .lifetime = {1, 1}, .maxParticles = 10});
  headless.RunFrames(1);
  EXPECT_EQ(burst.ParticleCount(), 10u) << "the pool holds ten; the rest of the burst is dropped";
  const Particle* storage = burst.Particles().data();
  // 31 frames make 0.62 s: past the 0.5 s cycle but short of the 1 s lifetime, so emission is over
  // while the first ten particles still fill the pool.
  headless.RunFrames(30);
  EXPECT_FALSE(burst.IsEmitting()) << "one cycle of 0.5 s, not looping";
  EXPECT_EQ(burst.Particles().data(), storage) << "no reallocation";
  // Now at 56 frames, or 1.12 s. The first ten died at about 1 s. Had the burst at 0.2 s found
  // room, its three particles would live until about 1.2 s and the count would not be 0.
  headless.RunFrames(25);
  EXPECT_EQ(burst.ParticleCount(), 0u);
  EXPECT_FALSE(burst.IsAlive());

  engine::GameObject& fountain = headless.World().CreateObject("fountain");
  auto& rate = fountain.AddComponent<ParticleEmitter>(
      ParticleSettings{.duration = 1, .looping = true, .rateOverTime = 50, .lifetime = {10, 10}, .maxParticles = 500});
  // 50 frames are 1 s, so a rate of 50 gives 50 particles, and none dies because each lives 10 s.
  // The tolerance of 1 allows for a particle falling just either side of a frame's edge.
  headless.RunFrames(50);
  EXPECT_NEAR(static_cast<double>(rate.ParticleCount()), 50, 1);
  rate.Stop();
  headless.RunFrames(10);
  EXPECT_NEAR(static_cast<double>(rate.ParticleCount()), 50, 1) << "stopping ends emission, not particles";
  // The second argument makes the difference from the plain Stop() above: live particles are
  // removed at once, without another frame.
  rate.Stop(true, true);
  EXPECT_EQ(rate.ParticleCount(), 0u);
  rate.Play();
  headless.RunFrames(25);
  EXPECT_NEAR(static_cast<double>(rate.ParticleCount()), 25, 1);
}

TEST(ParticleEmitter, ParticlesMoveShrinkAndChangeColourOverTheirLives) {
  testing_support::HeadlessApp headless(Frames50());
  engine::GameObject& fx = headless.World().CreateObject("fx");
  fx.GetTransform().SetPosition({1, 1, 0});
  auto& emitter = fx.AddComponent<ParticleEmitter>(Straight());
  headless.RunFrames(1);  // born
  headless.RunFrames(25);
  ASSERT_EQ(emitter.ParticleCount(), 1u);
  const Particle& p = emitter.Particles()[0];
  EXPECT_NEAR(p.age, 0.5f, 1e-4);
  EXPECT_NEAR(emitter.WorldPosition(p).x, 1 + 2 * 0.5f, 1e-4);
  EXPECT_NEAR(emitter.SizeOf(p), 0.2f, 1e-4) << "half way from 0.4 to 0";
  const engine::Color c = emitter.ColorOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-4);
  EXPECT_NEAR(c.b, 0.5f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);

  engine::Time::SetTimeScale(0);
  headless.RunFrames(10);
  EXPECT_NEAR(emitter.Particles()[0].age, 0.5f, 1e-4) << "on game time";
  // The time scale is static, not part of this emitter. Left at 0, the two emitters below would
  // never age.
  engine::Time::SetTimeScale(1);

  // Gravity pulls, drag slows.
  auto& falling = headless.World().CreateObject("fall").AddComponent<ParticleEmitter>(
      Straight([](ParticleSettings& s) { s.gravityScale = 1; }));
  auto& braked = headless.World().CreateObject("brake").AddComponent<ParticleEmitter>(Straight([](ParticleSettings& s) { s.drag = 1; }));
  // One frame for the birth and 25 for 0.5 s of motion. Drag of 1 leaves 2 * e^-0.5, about 1.213;
  // applied in 25 steps of 0.98 it would be about 1.207. The bounds 1.16 and 1.24 admit both.
  headless.RunFrames(26);
  EXPECT_NEAR(falling.Particles()[0].velocity.y, -9.81f * 0.5f, 1e-3);
  EXPECT_LT(braked.Particles()[0].velocity.x, 2 * 0.62f);
  EXPECT_GT(braked.Particles()[0].velocity.x, 2 * 0.58f) << "about e^-0.5 of the speed is left";
}

TEST(ParticleEmitter, WorldParticlesStayBehindLocalOnesFollow) {
  testing_support::HeadlessApp headless(Frames50());
  engine::GameObject& fx = headless.World().CreateObject("fx");
  // Zero speed in both emitters means that only the object's own move can separate them.
  auto& world = fx.AddComponent<ParticleEmitter>(Straight([](ParticleSettings& s) { s.speed = {0, 0}; }));
  auto& local = fx.AddComponent<ParticleEmitter>(Straight([](ParticleSettings& s) {
    s.speed = {0, 0};
    s.space = engine::SimulationSpace::Local;
  }));
  headless.RunFrames(2);
  fx.GetTransform().SetPosition({3, 0, 0});
  // The local particle sits at the object's origin, so the turn does not shift it and the expected
  // x stays 3.
  fx.GetTransform().SetRotation(90);
  headless.RunFrames(1);
  EXPECT_NEAR(world.WorldPosition(world.Particles()[0]).x, 0, 1e-5);
  EXPECT_NEAR(local.WorldPosition(local.Particles()[0]).x, 3, 1e-5);
}

// An emitter on a moving object hands its velocity on: the particle keeps up with it.
TEST(ParticleEmitter, ParticlesInheritTheMovingObjectsVelocity) {
  testing_support::HeadlessApp headless(Frames50());
  engine::GameObject& fx = headless.World().CreateObject("fx");
  auto& emitter = fx.AddComponent<ParticleEmitter>(Straight([](ParticleSettings& s) {
    s.speed = {0, 0};
    s.inheritVelocity = 1;
    s.looping = true;
    s.duration = 0.1;
  }));
  // The move comes before each frame, so the emitter sees steps of 0.04 in 0.02 s, which is 2
  // units/s. The loop covers 0.24 s and particles live 1 s, so the check afterwards includes each
  // one born.
  for (int frame = 0; frame < 12; ++frame) {
    fx.GetTransform().SetPosition({0.04f * static_cast<float>(frame), 0, 0});  // 2 units/s
    headless.RunFrames(1);
  }
  ASSERT_GE(emitter.ParticleCount(), 1u);
  for (const Particle& p : emitter.Particles()) {
    EXPECT_NEAR(p.velocity.x, 2, 1e-3) << "born after the first frame, when the velocity is known";
  }
}

TEST(ParticleEmitter, PlayAndStopReachChildrenAndCopiesStartFresh) {
  testing_support::HeadlessApp headless(Frames50());
  engine::World& world = headless.World();
  engine::GameObject& fire = world.CreateObject("particle_fire");
  engine::GameObject& sparks = world.CreateObject("sparks", &fire);
  const ParticleSettings steady{.playOnAwake = false, .rateOverTime = 20, .lifetime = {5, 5}};
  auto& parent = fire.AddComponent<ParticleEmitter>(steady);
  auto& child = sparks.AddComponent<ParticleEmitter>(steady);
  headless.RunFrames(5);
  EXPECT_FALSE(parent.IsAlive());
  parent.Play();
  EXPECT_TRUE(child.IsEmitting());
  // 25 frames at 20 a second give about 10 particles, well clear of the bound of 5.
  headless.RunFrames(25);
  parent.Stop();
  EXPECT_FALSE(child.IsEmitting());
  EXPECT_GT(child.ParticleCount(), 5u) << "particles already out finish";
  parent.Play(false);
  EXPECT_FALSE(child.IsEmitting()) << "only this one";

  // Copied while the original is playing and still holds particles, so a count of 0 shows that
  // settings are carried over and live particles are not.
  engine::GameObject& copy = world.Instantiate(fire);
  auto* copied = copy.GetComponent<ParticleEmitter>();
  EXPECT_EQ(copied->ParticleCount(), 0u);
  EXPECT_FLOAT_EQ(copied->Settings().rateOverTime, 20);

  // The particles have lived about 0.5 of their 5 s, so only the deactivation can empty both
  // emitters, the child's through its parent.
  fire.SetActive(false);
  EXPECT_EQ(parent.ParticleCount(), 0u);
  EXPECT_EQ(child.ParticleCount(), 0u);

  // The same seed gives the same effect.
  const ParticleSettings seeded{.rateOverTime = 0, .bursts = {{.time = 0, .count = 5}}, .speed = {1, 5}, .seed = 42};
  auto& a = world.CreateObject("a").AddComponent<ParticleEmitter>(seeded);
  auto& b = world.CreateObject("b").AddComponent<ParticleEmitter>(seeded);
  headless.RunFrames(3);
  ASSERT_EQ(a.ParticleCount(), 5u);
  // Speeds are drawn from 1 to 5, so exact equality holds only if both emitters draw the same
  // random sequence.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
}

TEST(ParticleEmitter, DrawsOneCircleOrSpritePerLiveParticle) {
  testing_support::HeadlessApp headless(Frames50());
  auto& emitter = headless.World().CreateObject("fx").AddComponent<ParticleEmitter>(
      Straight([](ParticleSettings& s) {
        s.bursts = {{.time = 0, .count = 3}};
        s.layer = {.layer = 4};
      }));
  headless.RunFrames(1);
  engine::Painter painter;
  emitter.Draw(painter);
  ASSERT_EQ(painter.Pending().Commands().size(), 3u);
  const engine::DrawCommand& first = painter.Pending().Commands()[0];
  EXPECT_EQ(first.layer.layer, 4);
  const auto* circle = std::get_if<engine::CircleDraw>(&first.shape);
  ASSERT_NE(circle, nullptr);
  // The radius is half the size: 0.4 / 2.
  EXPECT_NEAR(circle->radius, 0.2f, 1e-4) << "newborn: its full size";

  engine::ParticleSettings sprites = emitter.Settings();
  sprites.sprite = "art/ball.svg";
  emitter.SetSettings(sprites);
  // A fresh painter, so that command 0 is the sprite and not a circle from the first draw. No
  // frame runs in between; the same particles are drawn under the new settings.
  engine::Painter spritePainter;
  emitter.Draw(spritePainter);
  const auto* sprite = std::get_if<engine::SpriteDraw>(&spritePainter.Pending().Commands()[0].shape);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->file, "art/ball.svg");
}

class EffectsOnScreen : public render_test::RenderFixture {};

TEST_F(EffectsOnScreen, AnEmitterDrawsItselfIntoTheWindow) {
  App().GetClock().SetSimulatedFrameTime(0.02);
  engine::GameObject& fx = App().GetWorld().CreateObject("fx");
  // Speed 0 and the same colour at both ends keep the centre pixel independent of the particle's
  // exact age.
  fx.AddComponent<ParticleEmitter>(ParticleSettings{.rateOverTime = 0, .bursts = {{.time = 0, .count = 1}},
                                                    .lifetime = {5, 5}, .speed = {0, 0}, .size = {2, 2},
                                                    .endSize = 1, .startColor = {1, 0, 0, 1}, .endColor = {1, 0, 0, 1}});
  const engine::Image frame = Frame();
  // The world's origin is the canvas's centre.
  EXPECT_RGBA(AtReference(frame, 375, 667), {255, 0, 0, 255});
  // Far from the centre, out of the particle's reach, so the background must show.
  EXPECT_RGBA(AtReference(frame, 50, 100), {0, 0, 0, 255});
}

}  // namespace
