#pragma once
// Box2D's contact listener: it only records what begins and ends, so the physics world can
// hand the events to game code after the step. Colliders are held by weak reference, so an
// event about a collider destroyed in the meantime reads as absent.
#include <unordered_set>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider2D;

struct ContactEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Kind kind = Kind::CollisionEnter;
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  int pointCount = 0;
  Vec2 point;
  Vec2 normal;     // from a towards b
  Vec2 velocityA;  // at the contact point, at impact
  Vec2 velocityB;
};

class ContactQueue final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  [[nodiscard]] std::vector<ContactEvent> Take();
  // Whether the contact began since the last ForgetBegun (stays start the step after).
  [[nodiscard]] bool BegunRecently(const b2Contact* contact) const { return begun_.contains(contact); }
  void ForgetBegun() { begun_.clear(); }
  [[nodiscard]] size_t Pending() const { return events_.size(); }

 private:
  std::vector<ContactEvent> events_;
  std::unordered_set<const b2Contact*> begun_;
};

}  // namespace engine
