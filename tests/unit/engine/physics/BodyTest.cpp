/*
 * Drives rigid bodies through a small scene and compares their poses and velocities with values
 * worked out by hand. Most tests use a fixed step of 0.02 s, so 50 steps make one second and a few
 * steps give exact small distances. Poses travel both ways: the simulation writes its result to
 * the transform, and a transform changed by game code is taken over at the next step. The time
 * scale and the log hooks are global, so the tests that touch them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "tests/unit/engine/physics/PhysicsScene.h"

namespace {

using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::kStep;
using physics_test::PhysicsScene;

// Box2D integrates semi-implicitly (velocity first, then position), so after n steps
//   y_n = y0 + v0 t + g dt^2 n (n + 1) / 2,   t = n dt,
// which leads the exact y0 + v0 t + g t^2 / 2 by g dt t / 2: 0.098 units after 1 s at
// 0.02 s steps, i.e. the body is where the exact fall puts it half a step later.
TEST(Rigidbody2D, FreeFallFollowsTheTrajectoryToWithinOneStep) {
  PhysicsScene scene;
  engine::GameObject& ball = scene.Ball({0, 10});
  auto& body = *ball.GetComponent<Rigidbody2D>();
  // The sideways speed has no force acting on it, so x checks plain motion at constant speed while
  // y checks the fall.
  body.SetVelocity({1, 3});
  const float g = -9.81f;
  double worst = 0;
  for (int n = 1; n <= 100; ++n) {
    scene.Steps(1);
    const double t = n * kStep;
    const double exact = 10 + 3 * t + g * t * t / 2;
    const double semiImplicit = 10 + 3 * t + g * kStep * kStep * n * (n + 1) / 2.0;
    const double y = ball.GetTransform().Position().y;
    // After the first step the formula gives 10 + 0.06 - 0.003924 = 10.056076, while the exact
    // fall is at 10.058038. The tight tolerance separates the two as the steps add up.
    ASSERT_NEAR(y, semiImplicit, 2e-3) << "step " << n;
    const double error = std::abs(y - exact);
    // The allowed error grows linearly with time, plus a little room for float rounding; an error
    // growing faster would point to a wrong integration order.
    EXPECT_LE(error, std::abs(g) * kStep * t / 2 + 2e-3) << "step " << n;
    worst = std::max(worst, error);
    EXPECT_NEAR(ball.GetTransform().Position().x, 1 * t, 1e-3);
  }
  // One call of Steps(1) must run exactly one physics step, which the formulas above depend on.
  EXPECT_EQ(scene.Physics().StepCount(), 100);
  EXPECT_NEAR(worst, std::abs(g) * kStep * 2.0 / 2, 3e-3) << "measured lead after 2 s: 0.196";
  // The velocity has no such lead: 100 steps of g times 0.02 add up to exactly two seconds of
  // gravity.
  EXPECT_NEAR(body.Velocity().y, 3 + g * 2, 1e-3);
}

TEST(Rigidbody2D, TimeScaleZeroMeansNoStepsAndNoMotion) {
  PhysicsScene scene;
  engine::GameObject& ball = scene.Ball({0, 5});
  ball.GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
  // A few steps first, so that the body is really moving when time stops.
  scene.Steps(3);
  const auto steps = scene.Physics().StepCount();
  const engine::Vec3 before = ball.GetTransform().Position();
  engine::Time::SetTimeScale(0);
  scene.Steps(30);
  EXPECT_EQ(scene.Physics().StepCount(), steps);
  EXPECT_EQ(ball.GetTransform().Position(), before);
  // Besides restoring the global scale, this shows that the pause leaves no backlog: the next call
  // runs one step, not the 30 that were held back.
  engine::Time::SetTimeScale(1);
  scene.Steps(1);
  EXPECT_EQ(scene.Physics().StepCount(), steps + 1);
  EXPECT_NE(ball.GetTransform().Position(), before);
}

TEST(Rigidbody2D, SettingsAndVelocitiesInWorldUnitsAndDegrees) {
  PhysicsScene scene;
  // Without gravity the only changes in velocity are those the test makes.
  scene.Physics().SetGravity({0, 0});
  engine::GameObject& ball = scene.Ball({0, 0}, 0.5f);
  auto& body = *ball.GetComponent<Rigidbody2D>();
  body.SetAngularVelocity(90);
  EXPECT_FLOAT_EQ(body.AngularVelocity(), 90);
  scene.Steps(50);
  EXPECT_NEAR(ball.GetTransform().Rotation(), 90, 0.01) << "a second at 90 degrees per second";

  // The radius is 0.5, so the area is pi times 0.25, about 0.785.
  EXPECT_NEAR(body.Mass(), 3.14159f * 0.25f, 1e-4) << "density 1 times the circle's area";
  body.SetMass(2);
  EXPECT_FLOAT_EQ(body.Mass(), 2);
  body.AddImpulse({4, 0});
  EXPECT_NEAR(body.Velocity().x, 2, 1e-5) << "impulse / mass";
  // Zero isn't a mass here; it removes the explicit mass so that the density decides again.
  body.SetMass(0);
  EXPECT_NEAR(body.Mass(), 3.14159f * 0.25f, 1e-4) << "back to the density";

  // The velocity left by the impulse is cleared so that the force alone is measured: 1 / 0.785 *
  // 0.02, about 0.0255.
  body.SetVelocity({0, 0});
  body.SetFixedRotation(true);
  body.SetAngularVelocity(0);
  body.AddForce({1, 0});  // one step of force: dv = F / m dt
  scene.Steps(1);
  EXPECT_NEAR(body.Velocity().x, kStep / body.Mass(), 1e-5);
  scene.Steps(1);
  EXPECT_NEAR(body.Velocity().x, kStep / body.Mass(), 1e-5) << "forces are cleared after their step";

  body.SetGravityScale(0.5f);
  scene.Physics().SetGravity({0, -10});
  body.SetVelocity({0, 0});
  scene.Steps(10);
  // Half of a gravity of -10 over 10 steps of 0.02 s gives -1.
  EXPECT_NEAR(body.Velocity().y, -5 * 10 * kStep, 1e-4);
}

TEST(Rigidbody2D, GameCodeMovesBodiesThroughTheTransform) {
  PhysicsScene scene;
  scene.Physics().SetGravity({0, 0});
  engine::GameObject& ball = scene.Ball({0, 0});
  auto& body = *ball.GetComponent<Rigidbody2D>();
  body.SetVelocity({1, 0});
  scene.Steps(5);
  // Changes the transform and not the body; the step that follows has to notice it, move the body
  // there and keep its velocity.
  ball.GetTransform().SetPosition({-3, 4, 7});
  scene.Steps(1);
  EXPECT_NEAR(body.Position().x, -3 + kStep, 1e-5) << "teleported, then moved on with its velocity";
  EXPECT_NEAR(body.Position().y, 4, 1e-5);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().z, 7) << "z is the game's own";
  EXPECT_FLOAT_EQ(body.Velocity().x, 1);

  // Under a moving parent: the world pose counts.
  engine::GameObject& court = scene.World().CreateObject("court");
  ball.SetParent(&court);
  court.GetTransform().SetPosition({10, 0, 0});
  scene.Steps(1);
  // The parent shifts the ball by 10 without touching its local pose. Two steps at speed 1 since
  // the teleport give 10 - 3 + 0.04 = 7.04.
  EXPECT_NEAR(body.Position().x, 10 - 3 + 2 * kStep, 1e-4);
  EXPECT_NEAR(ball.GetTransform().Position().x, body.Position().x, 1e-4);

  // A kinematic body moved with MovePosition gets there in one step and keeps its velocity.
  engine::GameObject& paddle = scene.Box("paddle", {0, -5}, {2, 0.2f});
  auto& kinematic = paddle.AddComponent<Rigidbody2D>(engine::BodyDef{.type = engine::BodyType::Kinematic});
  // Only a target is set here; the body reaches it during the next step.
  kinematic.MovePosition({1.5f, -4});
  kinematic.MoveRotation(30);
  scene.Steps(1);
  EXPECT_NEAR(paddle.GetTransform().Position().x, 1.5f, 1e-4);
  EXPECT_NEAR(paddle.GetTransform().Position().y, -4, 1e-4);
  EXPECT_NEAR(paddle.GetTransform().Rotation(), 30, 1e-3);
  // The speed needed to reach the target must not remain, or the paddle would drift on in the
  // three steps below.
  EXPECT_EQ(kinematic.Velocity(), (Vec2{0, 0}));
  scene.Steps(3);
  EXPECT_NEAR(paddle.GetTransform().Position().x, 1.5f, 1e-4) << "a kinematic body stays put afterwards";
}

TEST(Rigidbody2D, InstantiatedTemplatesGetIndependentBodies) {
  PhysicsScene scene;
  engine::World& world = scene.World();
  // A gravity scale of zero keeps the velocities constant, so the distances below are simply speed
  // times time.
  engine::GameObject& tpl = scene.Ball({0, 0}, 0.25f, {}, engine::BodyDef{.gravityScale = 0});
  tpl.SetActive(false);
  EXPECT_FALSE(tpl.GetComponent<Rigidbody2D>()->HasBody());
  // The template is inactive and has no body, so the component itself has to remember the velocity
  // for the copies.
  tpl.GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
  const int bodiesBefore = scene.Physics().BodyCount();
  EXPECT_EQ(bodiesBefore, 0);

  engine::GameObject& a = world.Instantiate(tpl);
  engine::GameObject& b = world.Instantiate(tpl);
  // The copies of an inactive template start inactive too, and get their bodies only when
  // activated.
  a.SetActive(true);
  b.SetActive(true);
  b.GetTransform().SetPosition({5, 0, 0});
  b.GetComponent<Rigidbody2D>()->SetVelocity({0, -2});
  EXPECT_EQ(scene.Physics().BodyCount(), 2);
  EXPECT_FLOAT_EQ(a.GetComponent<Rigidbody2D>()->Def().gravityScale, 0) << "settings are copied";
  scene.Steps(50);
  EXPECT_NEAR(a.GetTransform().Position().y, 1, 1e-3) << "the template's velocity came along";
  EXPECT_NEAR(b.GetTransform().Position().y, -2, 1e-3);
  // The copies have moved but the template hasn't, so they share no body with it.
  EXPECT_EQ(tpl.GetTransform().Position(), (engine::Vec3{0, 0, 0}));

  world.Destroy(a);
  // The step after Destroy gives the removal time to happen before the bodies are counted.
  scene.Steps(1);
  EXPECT_EQ(scene.Physics().BodyCount(), 1);
  // The other copy isn't disturbed: 51 steps at -2 make -2.04.
  EXPECT_NEAR(b.GetTransform().Position().y, -2 - 2 * kStep, 1e-3);
}

TEST(Rigidbody2D, DeactivationRemovesTheBodyAndReactivationMakesItAgain) {
  PhysicsScene scene;
  scene.Physics().SetGravity({0, 0});
  engine::GameObject& ball = scene.Ball({0, 0});
  auto& body = *ball.GetComponent<Rigidbody2D>();
  body.SetVelocity({3, 0});
  scene.Steps(10);
  ball.SetActive(false);
  EXPECT_FALSE(body.HasBody());
  EXPECT_EQ(scene.Physics().BodyCount(), 0);
  const float x = ball.GetTransform().Position().x;
  scene.Steps(10);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, x) << "nothing moves an inactive object";

  // The object is moved while it has no body, so the new body must be made at the current
  // transform and not at the old pose.
  ball.GetTransform().SetPosition({-1, 2, 0});
  ball.SetActive(true);
  EXPECT_TRUE(body.HasBody());
  EXPECT_EQ(scene.Physics().BodyCount(), 1);
  EXPECT_FLOAT_EQ(body.Velocity().x, 3) << "the velocity it had is kept";
  EXPECT_NE(scene.Physics().OverlapPoint({-1, 2}), nullptr) << "the collider came back with the body";
  scene.Steps(1);
  EXPECT_NEAR(body.Position().x, -1 + 3 * kStep, 1e-5);

  // Unlike deactivation, this leaves the object active and only takes its body out of the steps.
  body.SetSimulated(false);
  scene.Steps(5);
  EXPECT_NEAR(body.Position().x, -1 + 3 * kStep, 1e-5) << "out of the simulation";
  body.SetSimulated(true);
  scene.Steps(1);
  // Only two steps have moved it since the reactivation: -1 + 2 * 3 * 0.02 = -0.88. The five steps
  // in between don't count and aren't caught up.
  EXPECT_NEAR(body.Position().x, -1 + 6 * kStep, 1e-5);
}

TEST(Rigidbody2D, NonFiniteValuesAreRefusedAndTheWorldGoesOn) {
  PhysicsScene scene;
  int errors = 0;
  // Counts error messages only, so other log output can't disturb the exact numbers below.
  const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++errors;
  });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  engine::GameObject& ball = scene.Ball({0, 0});
  auto& body = *ball.GetComponent<Rigidbody2D>();
  body.SetVelocity({1, 0});
  body.SetVelocity({nan, 0});
  body.AddImpulse({inf, 0});
  body.AddForce({0, nan});
  body.SetAngularVelocity(inf);
  body.MovePosition({nan, nan});
  // Five bad calls give one error each, and the valid velocity set before them survives.
  EXPECT_EQ(errors, 5);
  EXPECT_FLOAT_EQ(body.Velocity().x, 1);

  // The transform accepts the value, so the physics side has to catch it when it takes over poses
  // at the next step.
  ball.GetTransform().SetPosition({nan, 3, 0});
  scene.Steps(5);
  EXPECT_EQ(errors, 6) << "a broken pose is reported once";
  EXPECT_TRUE(std::isfinite(ball.GetTransform().Position().x)) << "the body's own pose is written back";
  // The body ignored the broken pose as a whole and went on from x = 0: five steps at speed 1 give
  // 0.1.
  EXPECT_NEAR(body.Position().x, 5 * kStep, 1e-5);
  EXPECT_FALSE(scene.Physics().Raycast({nan, 0}, {1, 0}, 10));
  EXPECT_FALSE(scene.Physics().Raycast({0, 0}, {1, 0}, inf));
  // The hook refers to a local counter, so it must be gone before the test returns.
  engine::Log::RemoveHook(hook);
}

// 60 frames against 50 steps a second: a stepped body moves 0, 1 or 2 steps per frame; an
// interpolated one moves the same distance every frame, one step behind.
TEST(Rigidbody2D, InterpolationSmoothsMotionBetweenSteps) {
  engine::AppSettings settings;
  settings.logToFile = false;
  testing_support::HeadlessApp headless(settings);  // 1/60 s frames
  engine::PhysicsWorld::Of(headless.App()).SetGravity({0, 0});
  // Makes two bodies that differ only in interpolation; they are 10 units apart in y so that they
  // can't touch.
  const auto make = [&](bool interpolate) -> engine::GameObject& {
    engine::GameObject& o = headless.World().CreateObject(interpolate ? "smooth" : "stepped");
    auto& body = o.AddComponent<Rigidbody2D>(engine::BodyDef{.interpolate = interpolate});
    o.AddComponent<engine::CircleCollider2D>(0.1f);
    body.SetVelocity({6, 0});
    o.GetTransform().SetPosition({0, interpolate ? 5.0f : -5.0f, 0});
    return o;
  };
  engine::GameObject& smooth = make(true);
  engine::GameObject& stepped = make(false);
  // The first frames let the interpolation gather the two poses it blends between, so the
  // comparison starts in a steady state.
  headless.RunFrames(10);
  float lastSmooth = smooth.GetTransform().Position().x;
  float lastStepped = stepped.GetTransform().Position().x;
  bool steppedStalled = false;
  for (int i = 0; i < 30; ++i) {
    headless.RunFrames(1);
    const float s = smooth.GetTransform().Position().x;
    const float t = stepped.GetTransform().Position().x;
    // 6 units per second over 60 frames is 0.1 per frame. The stepped body can't do this, since it
    // moves 0.12 per step.
    EXPECT_NEAR(s - lastSmooth, 6.0f / 60, 1e-4) << "frame " << i;
    // 30 frames last 0.5 s and hold about 25 steps, so some frames must pass without one.
    steppedStalled = steppedStalled || t == lastStepped;
    const double time = headless.App().GetClock().GameTime();
    EXPECT_NEAR(s, 6 * (time - 0.02), 1e-3) << "one step behind";
    lastSmooth = s;
    lastStepped = t;
  }
  EXPECT_TRUE(steppedStalled) << "without interpolation some frames see no step";

  // Game code still teleports an interpolated body.
  smooth.GetTransform().SetPosition({-10, 5, 0});
  headless.RunFrames(1);
  // The new place has to show at once, not as a blend from the old one. In one frame the body may
  // move on a little, but by less than 0.2.
  EXPECT_LT(smooth.GetTransform().Position().x, -9.8f);
  EXPECT_GT(smooth.GetTransform().Position().x, -10.0f);
}

TEST(Rigidbody2D, BodiesAtRestFallAsleepAndWakeWhenTouched) {
  PhysicsScene scene;
  scene.Box("Floor", {0, -0.5f}, {10, 1});
  engine::GameObject& ball = scene.Ball({0, 0.25f});
  auto& body = *ball.GetComponent<Rigidbody2D>();
  // Two simulated seconds give the ball time to come to rest and fall asleep.
  scene.Steps(100);
  EXPECT_TRUE(body.IsSleeping());
  body.AddImpulse({0, 1});
  // The impulse wakes the body at once, before a step runs; a body left asleep would not move in
  // the step below.
  EXPECT_FALSE(body.IsSleeping());
  scene.Steps(1);
  EXPECT_GT(ball.GetTransform().Position().y, 0.25f);
}

}  // namespace
