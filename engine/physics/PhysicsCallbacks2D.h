#pragma once
// Contact callbacks. A component that wants them derives from this interface as well as
// from engine::Component:
//
//   class DieZone : public engine::Component, public engine::PhysicsCallbacks2D {
//     void OnCollisionEnter2D(const engine::Collision2D& c) override { engine::Destroy(*c.gameObject); }
//   };
//
// The physics world calls them after its step, never inside Box2D's solver, on every
// active and enabled component of both objects (the collider's object and, when the body
// sits on a parent, the body's object too), in the order Box2D reported the contacts.
// Rules:
//   - a contact involving a trigger gives OnTrigger*, any other contact OnCollision*;
//   - events are per pair of colliders: a collider made of several pieces (a concave
//     polygon, a line) begins and ends touching another once, however many pieces touch;
//   - an object destroyed (or being destroyed) by an earlier callback gets no further
//     callbacks and is no longer reported to others as entering or staying;
//   - disabling a collider, deactivating its object or leaving the simulation ends its
//     contacts: the other side gets its Exit callback at the next step; a collider that has
//     been destroyed is not reported at all;
//   - contacts need at least one dynamic body (two static or kinematic bodies never touch).
namespace engine {

class Collider2D;
struct Collision2D;

class PhysicsCallbacks2D {
 public:
  virtual ~PhysicsCallbacks2D() = default;

  virtual void OnTriggerEnter2D(const Collider2D& /*other*/) {}
  // Every step after the enter step while the overlap lasts.
  virtual void OnTriggerStay2D(const Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(const Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine
