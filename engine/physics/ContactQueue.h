#pragma once
// Box2D's contact listener: it only records what begins and ends, so the physics world can
// hand the events to game code after the step. Colliders are held by weak reference, so an
// event about a collider destroyed in the meantime reads as absent.
//
// A collider may be several fixtures (a concave polygon, a line of segments): events are per
// pair of colliders, so a ball rolling from one segment of a floor to the next neither
// leaves nor enters it; the pair begins with its first touching fixture pair and ends with
// its last. A pair that stops touching and touches again before its events are delivered
// (a ball crossing from one segment to the next within a step) reports nothing.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

  using Pair = std::pair<const Collider2D*, const Collider2D*>;
  struct PairHash {
    size_t operator()(const Pair& p) const noexcept {
      return std::hash<const void*>()(p.first) * 31 ^ std::hash<const void*>()(p.second);
    }
  };
  // The same key whichever collider comes first.
  [[nodiscard]] static Pair Key(const Collider2D* a, const Collider2D* b);

  [[nodiscard]] std::vector<ContactEvent> Take();
  // Whether the pair began since the last ForgetBegun (stays start the step after).
  [[nodiscard]] bool BegunRecently(const Pair& pair) const { return begun_.contains(pair); }
  void ForgetBegun() { begun_.clear(); }
  [[nodiscard]] size_t Pending() const { return events_.size(); }

 private:
  std::vector<ContactEvent> events_;
  std::unordered_map<Pair, int, PairHash> touching_;  // touching fixture pairs per collider pair
  std::unordered_set<Pair, PairHash> begun_;
};

}  // namespace engine
