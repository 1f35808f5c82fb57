#pragma once
// A headless App whose frames each last one fixed step (0.02 s), so a test can count
// physics steps by frames, and helpers that build the usual bodies.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"

namespace physics_test {

constexpr float kStep = 0.02f;

inline engine::AppSettings OneStepPerFrame() {
  engine::AppSettings settings;
  settings.logToFile = false;
  settings.clock.simulatedFrameTime = 0.02;  // exactly the fixed step, as a double
  return settings;
}

class PhysicsScene {
 public:
  PhysicsScene() : headless_(OneStepPerFrame()) {}

  engine::World& World() { return headless_.World(); }
  engine::App& App() { return headless_.App(); }
  engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(headless_.App()); }
  void Steps(int count) { headless_.RunFrames(count); }

  engine::GameObject& Ball(engine::Vec2 at, float radius = 0.25f, engine::ColliderDef def = {},
                           engine::BodyDef body = {}) {
    engine::GameObject& ball = World().CreateObject("ball");
    ball.SetTag("Ball");
    ball.GetTransform().SetPosition({at.x, at.y, 0});
    ball.AddComponent<engine::Rigidbody2D>(body);
    ball.AddComponent<engine::CircleCollider2D>(radius, def);
    return ball;
  }

  // A static box (no body): a floor, a wall or, with isTrigger, a zone.
  engine::GameObject& Box(std::string name, engine::Vec2 at, engine::Vec2 size, engine::ColliderDef def = {}) {
    engine::GameObject& box = World().CreateObject(std::move(name));
    box.SetTag(box.Name());
    box.GetTransform().SetPosition({at.x, at.y, 0});
    box.AddComponent<engine::BoxCollider2D>(size, 0.0f, def);
    return box;
  }

 private:
  testing_support::HeadlessApp headless_;
};

// Writes down every callback it gets as "<kind>:<other's tag>".
class Recorder : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  std::vector<std::string> calls;
  std::vector<engine::Collision2D> collisions;
  int stays = 0;

  void OnTriggerEnter2D(const engine::Collider2D& other) override { calls.push_back("TriggerEnter:" + Tag(other)); }
  void OnTriggerStay2D(const engine::Collider2D&) override { ++stays; }
  void OnTriggerExit2D(const engine::Collider2D& other) override { calls.push_back("TriggerExit:" + Tag(other)); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    calls.push_back("CollisionEnter:" + c.tag);
    collisions.push_back(c);
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override { calls.push_back("CollisionExit:" + c.tag); }

 private:
  static std::string Tag(const engine::Collider2D& c) { return c.GetGameObject().Tag(); }
};

}  // namespace physics_test
