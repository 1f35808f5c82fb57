#pragma once
// Puts its object under the physics world's control: while the component is active its
// object has one Box2D body, and after every physics step the body's pose is written back
// to the transform (position x, y and rotation; z is kept). Colliders on the object and on
// its children without a body of their own become the body's shapes.
//
// Every setting can be changed at any time; with no body yet (an inactive object or a
// template) the values are kept and used when the body is made. Moving the transform from
// game code teleports the body before the next step; MovePosition instead sweeps it there
// during the next step, so it pushes what is in the way.
//
// Instantiate copies the settings and the current velocities into a fresh, independent body.
// Deactivating the object removes the body (its contacts end); reactivating makes a new one
// at the transform's pose with the velocities the body had when it was removed. Disabling
// the component removes the body too; its colliders then stay in the world as static ones.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BodyDef.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D : public Component {
 public:
  explicit Rigidbody2D(BodyDef def = {});
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  [[nodiscard]] const BodyDef& Def() const { return def_; }
  [[nodiscard]] BodyType Type() const { return def_.type; }
  void SetType(BodyType type);
  // The body's mass in kg: the set mass, or the one its colliders give (0 without a body).
  [[nodiscard]] float Mass() const;
  void SetMass(float kilograms);  // 0 goes back to the colliders' density
  void SetGravityScale(float scale);
  void SetLinearDamping(float damping);
  void SetAngularDamping(float damping);
  void SetFixedRotation(bool fixed);
  void SetBullet(bool bullet);
  void SetAllowSleep(bool allow);
  [[nodiscard]] bool Simulated() const { return def_.simulated; }
  void SetSimulated(bool simulated);
  void SetInterpolate(bool interpolate) { def_.interpolate = interpolate; }

  // World units per second.
  [[nodiscard]] Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise.
  [[nodiscard]] float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's world pose after the last step (the transform's when there is no body).
  [[nodiscard]] Vec2 Position() const;
  [[nodiscard]] float Rotation() const;

  // Forces act during the next step and are then cleared; impulses change the velocity at
  // once. Both wake the body. They do nothing without a body or on a static one.
  void AddForce(Vec2 force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
  void AddTorque(float torque);
  void AddImpulse(Vec2 impulse);

  // Moves the body to the pose during the next step (velocity-driven, so contacts respond),
  // then restores its velocity. Meant for kinematic bodies; a dynamic one gets there too
  // unless something blocks it.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  [[nodiscard]] bool HasBody() const { return body_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  void CreateBody(PhysicsWorld& physics);
  void DestroyBody();
  void ApplyMass();
  // Teleports the body if game code moved the transform since the last write-back.
  void PullTransform();
  void PushPose();
  void BeginMove(float dt);
  void EndMove();
  void RememberPose();
  void Interpolate(float alpha);

  BodyDef def_;
  Vec2 velocity_;              // kept while there is no body
  float angularVelocity_ = 0;  // radians per second
  PhysicsWorld* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;  // the colliders whose fixtures sit on body_
  Vec3 syncedPosition_;                 // the transform's world pose as last written or read
  float syncedRotation_ = 0;
  std::optional<Vec2> movePosition_;
  std::optional<float> moveRotation_;  // degrees
  bool moving_ = false;
  bool poseRejected_ = false;
  Vec2 previousPosition_;  // the pose before the last step, for interpolation
  float previousRotation_ = 0;
  bool hasPrevious_ = false;
  Vec2 savedVelocity_;
  float savedAngularVelocity_ = 0;
};

}  // namespace engine
