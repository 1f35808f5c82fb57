#pragma once
// The App's one 2D physics world over Box2D: y up, world units (treat them as metres),
// gravity (0, -9.81) unless set. It is made on first use (PhysicsWorld::Of) and steps once
// per fixed step of game time, right after every component's FixedUpdate, so it stands
// still at time scale 0. Each step:
//   1. pushes what game code changed to Box2D: moved transforms teleport their bodies,
//      re-parented or rescaled colliders are rebuilt, MovePosition targets set velocities;
//   2. steps Box2D by the fixed step with the settings' iteration counts;
//   3. writes the moved bodies' poses back to their transforms;
//   4. delivers the queued contact events (see PhysicsCallbacks2D), then trigger stays.
// After Update, bodies that ask for it are shown between their last two poses.
// Game code never runs inside Box2D's step, so callbacks may create, move, deactivate and
// destroy objects freely.
//
// Box2D limits a body to 2 world units of travel per step (100 units/s at 0.02 s).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;

namespace engine {

class Collider2D;
class ContactQueue;
class Rigidbody2D;

struct PhysicsSettings {
  Vec2 gravity{0, -9.81f};     // world units per second squared
  int velocityIterations = 8;  // solver passes per step: more is stiffer and slower
  int positionIterations = 3;
};

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(App& app, PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of `app`, made on first use.
  static PhysicsWorld& Of(App& app);
  // The running App's world; null (with an error logged) when there is no App.
  static PhysicsWorld* Current();

  [[nodiscard]] const PhysicsSettings& Settings() const { return settings_; }
  void SetGravity(Vec2 gravity);
  [[nodiscard]] Vec2 Gravity() const { return settings_.gravity; }
  void SetIterations(int velocityIterations, int positionIterations);

  // One step of `dt` seconds (the App's PhysicsStep hook calls it with the fixed step).
  void Step(float dt);
  // Pushes transform and collider changes to Box2D now (queries do this themselves).
  void SyncTransforms();

  // The closest collider along the ray within `distance`, if any.
  [[nodiscard]] std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {});
  // A collider containing the point (the first made, when several do), or null.
  [[nodiscard]] Collider2D* OverlapPoint(Vec2 point, QueryFilter filter = {});
  // Every collider containing the point, in the order they joined the world.
  [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vec2 point, QueryFilter filter = {});

  [[nodiscard]] std::int64_t StepCount() const { return steps_; }
  // Box2D bodies in the world (one per Rigidbody2D, one per collider without one).
  [[nodiscard]] int BodyCount() const;
  [[nodiscard]] int ContactCount() const;

  // For engine code only (the components).
  [[nodiscard]] b2World& Box2DWorld() { return *world_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;

  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void RefreshCollidersUnder(const GameObject& object);
  void Deliver();
  // After Update: interpolating bodies are shown between their last two poses.
  void Interpolate();

  App& app_;
  PhysicsSettings settings_;
  std::unique_ptr<ContactQueue> contacts_;
  std::unique_ptr<b2World> world_;
  std::vector<Rigidbody2D*> bodies_;     // active ones, in the order they joined
  std::vector<Collider2D*> colliders_;   // active ones, in the order they joined
  int hookId_ = 0;
  int interpolateHookId_ = 0;
  std::int64_t steps_ = 0;
};

// Shortcuts on the running App's world, for game code: engine::Physics2D::Raycast(...).
// Without a running App queries find nothing (an error is logged).
struct Physics2D {
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {}) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->Raycast(origin, direction, distance, filter) : std::nullopt;
  }
  static Collider2D* OverlapPoint(Vec2 point, QueryFilter filter = {}) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapPoint(point, filter) : nullptr;
  }
  static Vec2 Gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->Gravity() : PhysicsSettings{}.gravity;
  }
  static void SetGravity(Vec2 gravity) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
  }
};

}  // namespace engine
