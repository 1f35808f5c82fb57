#pragma once
// Base of the 2D colliders: the shape an object has for the physics world. While it is
// active and enabled, its shape becomes Box2D fixtures on the nearest active Rigidbody2D of
// its object or a parent; without one it gets a static body of its own at its object's pose.
// The object's world scale applies to the shape (a circle takes the larger of x and y).
//
// Changes to the settings, the shape, the object's scale or its place under the body are
// picked up before the next step (or at once by the setters); rebuilding a shape ends its
// contacts and lets them begin again. Disabling the collider removes it from the world.
#include <cstdint>
#include <vector>

#include "engine/physics/ColliderDef.h"
#include "engine/physics/ShapePart.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  [[nodiscard]] const ColliderDef& Def() const { return def_; }
  [[nodiscard]] bool IsTrigger() const { return def_.isTrigger; }
  void SetTrigger(bool isTrigger);
  void SetFriction(float friction);
  void SetBounciness(float bounciness);
  void SetDensity(float density);
  void SetOffset(Vec2 offset);
  void SetFilter(std::uint16_t categoryBits, std::uint16_t maskBits);

  // The body this collider's shape sits on, or null when it is static.
  [[nodiscard]] Rigidbody2D* AttachedRigidbody() const { return attached_; }
  // Whether the collider is in the world now (active, with a valid shape).
  [[nodiscard]] bool InWorld() const { return !fixtures_.empty(); }
  [[nodiscard]] bool OverlapPoint(Vec2 worldPoint) const;

 protected:
  explicit Collider2D(ColliderDef def) : def_(def) {}
  Collider2D(const Collider2D& other);

  // The outline in the object's local space (before scale, offset included).
  virtual void AppendShapes(std::vector<ShapePart>& out) const = 0;
  // Subclasses call this when their shape values change.
  void ShapeChanged();

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  // Where the object's local space sits in the body's space.
  struct Placement {
    Rigidbody2D* body = nullptr;
    Vec2 position;
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
    bool operator==(const Placement&) const = default;
  };

  // Rebuilds the fixtures if anything they depend on changed, and keeps a static body at
  // the object's pose.
  void Refresh();
  void Build(const Placement& placement);
  void DestroyFixtures();
  void DestroyOwnBody();
  [[nodiscard]] Rigidbody2D* FindBody() const;
  [[nodiscard]] Placement CurrentPlacement(Rigidbody2D* body) const;
  void ResetContactMixing();
  void ApplyFilter();

  ColliderDef def_;
  PhysicsWorld* physics_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when no Rigidbody2D carries the collider
  std::vector<b2Fixture*> fixtures_;
  Placement placement_;
  bool built_ = false;
  bool dirty_ = true;
  bool warned_ = false;  // an unusable shape is reported once per change
};

}  // namespace engine
