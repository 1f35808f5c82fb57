/*
 * Runs one Box2D world for an App and keeps it in line with the scene. A step pulls scene changes
 * into bodies and colliders, advances Box2D, writes the poses back and then hands contact events
 * and trigger stays to components. Ray and point queries pull the changes in first too, so they do
 * not answer from the state of the last step. A second hook blends body poses between steps.
 * Bodies and colliders are listed by plain pointer, so each has to be removed before it dies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// A weak reference can still resolve while its object is on the way out, so this is asked in
// addition to the null checks.
bool Gone(const Collider2D& collider) { return collider.GetGameObject().IsDestroying(); }

enum class Call { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

// Calls one callback on every active and enabled receiver of `own`'s side: the collider's
// object, and the body's object when the body sits on a parent.
void CallSide(Call call, Collider2D& own, Collider2D& other, const Collision2D* collision) {
  GameObject* objects[2] = {&own.GetGameObject(), nullptr};
  // The body's object is added only when it differs, or its components would hear of the same
  // contact twice.
  if (Rigidbody2D* body = own.AttachedRigidbody(); body && &body->GetGameObject() != objects[0]) {
    objects[1] = &body->GetGameObject();
  }
  // Exits are left out so that a receiver can still close what an enter opened when the other
  // object is being destroyed.
  const bool needsOther = call == Call::TriggerEnter || call == Call::TriggerStay || call == Call::CollisionEnter;
  for (GameObject* object : objects) {
    if (!object) continue;
    // Components added by a callback wait for a later event, as the count is taken first; the
    // second bound in the loop covers components removed meanwhile.
    const size_t count = object->ComponentCount();
    for (size_t i = 0; i < count && i < object->ComponentCount(); ++i) {
      // Re-checked for every receiver: an earlier callback may have ended either side.
      if (!object->ActiveInHierarchy() || object->IsDestroying()) break;
      // Returns rather than breaks: with the other side gone, the body's object has nothing to
      // hear either.
      if (needsOther && Gone(other)) return;
      Component& component = object->ComponentAt(i);
      if (!component.IsActiveAndEnabled()) continue;
      // A cast across to an interface unrelated to Component, which gives null for components that
      // do not implement it.
      auto* receiver = dynamic_cast<PhysicsCallbacks2D*>(&component);
      if (!receiver) continue;
      switch (call) {
        case Call::TriggerEnter: receiver->OnTriggerEnter2D(other); break;
        case Call::TriggerStay: receiver->OnTriggerStay2D(other); break;
        case Call::TriggerExit: receiver->OnTriggerExit2D(other); break;
        case Call::CollisionEnter: receiver->OnCollisionEnter2D(*collision); break;
        case Call::CollisionExit: receiver->OnCollisionExit2D(*collision); break;
      }
    }
  }
}

// Events are stored from a's side, so b's view is mirrored. If a falls at (0,-5) onto a resting b
// with normal (0,-1), a gets relative velocity (0,5), while b gets (0,-5) and normal (0,1).
Collision2D MakeCollision(Collider2D& own, Collider2D& other, const ContactEvent& event, bool ownIsA) {
  Collision2D c;
  c.collider = &other;
  c.otherCollider = &own;
  c.gameObject = &other.GetGameObject();
  c.tag = other.GetGameObject().Tag();
  c.rigidbody = other.AttachedRigidbody();
  c.pointCount = event.pointCount;
  c.point = event.point;
  c.normal = ownIsA ? event.normal : event.normal * -1.0f;
  c.relativeVelocity = ownIsA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
  return c;
}

void Dispatch(const ContactEvent& event) {
  Collider2D* a = event.a.Get();
  Collider2D* b = event.b.Get();
  if (!a || !b) return;  // a side was destroyed since: nothing to report to or about
  const bool enter = event.kind == ContactEvent::Kind::TriggerEnter || event.kind == ContactEvent::Kind::CollisionEnter;
  // Checked before either side is called, so neither hears of an enter with a dying object; exits
  // go on.
  if (enter && (Gone(*a) || Gone(*b))) return;
  switch (event.kind) {
    case ContactEvent::Kind::TriggerEnter:
      CallSide(Call::TriggerEnter, *a, *b, nullptr);
      CallSide(Call::TriggerEnter, *b, *a, nullptr);
      break;
    case ContactEvent::Kind::TriggerExit:
      CallSide(Call::TriggerExit, *a, *b, nullptr);
      CallSide(Call::TriggerExit, *b, *a, nullptr);
      break;
    case ContactEvent::Kind::CollisionEnter:
    case ContactEvent::Kind::CollisionExit: {
      const Call call = enter ? Call::CollisionEnter : Call::CollisionExit;
      const Collision2D forA = MakeCollision(*a, *b, event, true);
      CallSide(call, *a, *b, &forA);
      // Built after a's callbacks have run, so the tag and attached body are those they left
      // behind.
      const Collision2D forB = MakeCollision(*b, *a, event, false);
      CallSide(call, *b, *a, &forB);
      break;
    }
  }
}

// Compares the collider's category with the query's mask only; the collider's own mask plays no
// part.
bool PassesFilter(const Collider2D& collider, const QueryFilter& filter) {
  if (!filter.includeTriggers && collider.IsTrigger()) return false;
  return (collider.Def().categoryBits & filter.maskBits) != 0;
}

// Keeps the nearest accepted hit although Box2D reports fixtures in no distance order. Each
// returned fraction shortens the ray: after hits at 0.8 and then 0.3, one at 0.5 is no longer
// reported, so the last hit stored is the closest.
class ClosestRay final : public b2RayCastCallback {
 public:
  explicit ClosestRay(QueryFilter filter) : filter_(filter) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* collider = ColliderOf(fixture);
    if (!collider || !PassesFilter(*collider, filter_)) return -1;  // ignore this one, go on
    hit = RaycastHit2D{.collider = collider, .point = {point.x, point.y}, .normal = {normal.x, normal.y}};
    hitFraction = fraction;
    return fraction;  // only closer hits from now on
  }
  std::optional<RaycastHit2D> hit;
  float hitFraction = 1;

 private:
  QueryFilter filter_;
};

// Box2D offers fixtures whose bounding boxes meet the query box, so TestPoint decides on the real
// shape. A collider made of several fixtures is listed once.
class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, QueryFilter filter) : point_(point), filter_(filter) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = ColliderOf(fixture);
    if (collider && PassesFilter(*collider, filter_) && fixture->TestPoint(point_) &&
        std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    // True asks for the next fixture; false would end the query at the first.
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  b2Vec2 point_;
  QueryFilter filter_;
};

}  // namespace

PhysicsWorld::PhysicsWorld(App& app, PhysicsSettings settings)
    : app_(app),
      settings_(settings),
      contacts_(std::make_unique<ContactQueue>()),
      world_(std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y))) {
  // Box2D keeps this plain pointer, so the queue has to stay alive until the destructor clears it.
  world_->SetContactListener(contacts_.get());
  // Both hooks capture this, which is why the destructor removes them before anything else.
  hookId_ = app_.AddHook(FramePhase::PhysicsStep, [this] { Step(static_cast<float>(app_.GetClock().FixedDeltaTime())); });
  interpolateHookId_ = app_.AddHook(FramePhase::AfterUpdate, [this] { Interpolate(); });
}

PhysicsWorld::~PhysicsWorld() {
  app_.RemoveHook(hookId_);
  app_.RemoveHook(interpolateHookId_);
  // Components normally leave before the world goes; any left must not touch it afterwards.
  world_->SetContactListener(nullptr);
  // Box2D frees its bodies and fixtures along with the world, so the pointers to them are only
  // dropped here, not destroyed one by one.
  for (Rigidbody2D* body : bodies_) {
    body->body_ = nullptr;
    body->colliders_.clear();
    body->physics_ = nullptr;
  }
  for (Collider2D* collider : colliders_) {
    collider->fixtures_.clear();
    collider->ownBody_ = nullptr;
    collider->attached_ = nullptr;
    collider->physics_ = nullptr;
  }
}

// The world is created on first use, and later calls for the same App find that one.
PhysicsWorld& PhysicsWorld::Of(App& app) {
  if (auto* world = app.GetSubsystem<PhysicsWorld>()) return *world;
  return app.AddSubsystem<PhysicsWorld>(app);
}

// Callers have to handle null, which is returned after logging when no App is running.
PhysicsWorld* PhysicsWorld::Current() {
  App* app = App::Current();
  if (!app) {
    Log::Error("Physics: no running App, so there is no physics world to join");
    return nullptr;
  }
  return &Of(*app);
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  // A single NaN or infinity would spread through the velocities to the positions of the falling
  // bodies.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Error("Physics: ignored a non-finite gravity");
    return;
  }
  settings_.gravity = gravity;
  world_->SetGravity({gravity.x, gravity.y});
  // Box2D does not apply gravity to sleeping bodies, so a resting one would ignore the change
  // until something touched it.
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  // Values below one are raised to one: 0 and -3 both become 1.
  settings_.velocityIterations = std::max(1, velocityIterations);
  settings_.positionIterations = std::max(1, positionIterations);
}

// Makes no check for duplicates, unlike the collider overload; a body added twice would be moved
// and pushed twice per step.
void PhysicsWorld::Add(Rigidbody2D& body) { bodies_.push_back(&body); }

void PhysicsWorld::Remove(Rigidbody2D& body) { std::erase(bodies_, &body); }

void PhysicsWorld::Add(Collider2D& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider2D& collider) { std::erase(colliders_, &collider); }

// Walks the live list while refreshing, so Refresh must not add or remove colliders. The object's
// own colliders count as well as those of its descendants.
void PhysicsWorld::RefreshCollidersUnder(const GameObject& object) {
  for (Collider2D* collider : colliders_) {
    const GameObject& owner = collider->GetGameObject();
    if (&owner == &object || owner.IsChildOf(object)) collider->Refresh();
  }
}

void PhysicsWorld::SyncTransforms() {
  // Bodies take up the scene's poses first, because a collider's placement is held relative to its
  // body.
  for (Rigidbody2D* body : bodies_) body->PullTransform();
  for (Collider2D* collider : colliders_) collider->Refresh();
}

// The order matters: scene changes go in before Box2D moves anything, and callbacks come after all
// poses are written back, so game code sees the finished step and may change bodies outside the
// solver.
void PhysicsWorld::Step(float dt) {
  // Refuses zero, negative and NaN times alike.
  if (!(dt > 0)) return;
  SyncTransforms();
  for (Rigidbody2D* body : bodies_) {
    // The pose is remembered before Box2D changes it, and before the body's own move begins.
    body->RememberPose();
    body->BeginMove(dt);
  }
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
  // Raised ahead of Deliver, so callbacks already see the new count.
  ++steps_;
  for (Rigidbody2D* body : bodies_) {
    body->EndMove();
    body->PushPose();
  }
  Deliver();
}

void PhysicsWorld::Interpolate() {
  const Clock& clock = app_.GetClock();
  const double dt = clock.FixedDeltaTime();
  if (!(dt > 0)) return;
  // Game time is between the last step's time and the next one's.
  const float alpha = static_cast<float>(std::clamp((clock.GameTime() - clock.FixedTime()) / dt, 0.0, 1.0));
  for (Rigidbody2D* body : bodies_) body->Interpolate(alpha);
}

// Gathers the stays, then sends enters and exits in recorded order, then the stays. Weak
// references carry the stays across the callbacks in between, which may destroy either collider.
void PhysicsWorld::Deliver() {
  // Stays are read before any callback runs: callbacks may remove fixtures and so contacts.
  // Box2D's contact list order is deterministic; one stay per pair of colliders.
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> stays;
  std::unordered_set<ContactQueue::Pair, ContactQueue::PairHash> seen;
  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // A contact exists as soon as two bounding boxes overlap, so touching has to be asked
    // separately. Only pairs with a sensor have a stay callback.
    if (!contact->IsTouching() || !(fa->IsSensor() || fb->IsSensor())) continue;
    const ContactQueue::Pair key = ContactQueue::Key(ColliderOf(fa), ColliderOf(fb));
    // A pair that began in this step gets only its enter; its stay starts with the next step. The
    // set drops repeats from further fixtures.
    if (contacts_->BegunRecently(key) || !seen.insert(key).second) continue;
    stays.emplace_back(ColliderOf(fa), ColliderOf(fb));
  }
  // Has to follow the scan above: cleared earlier, a new pair would get an enter and a stay in the
  // same step.
  contacts_->ForgetBegun();

  // Take empties the queue before the first callback, so contacts ended by a callback, say by
  // disabling a collider, wait for the next delivery.
  for (const ContactEvent& event : contacts_->Take()) Dispatch(event);
  for (const auto& [refA, refB] : stays) {
    Collider2D* a = refA.Get();
    Collider2D* b = refB.Get();
    // Asked again here because the enters, exits and earlier stays may have destroyed either side.
    if (!a || !b || Gone(*a) || Gone(*b)) continue;
    CallSide(Call::TriggerStay, *a, *b, nullptr);
    CallSide(Call::TriggerStay, *b, *a, nullptr);
  }
}

// The direction need not be a unit vector. From the origin, direction (0,2) and distance 10 end
// the ray at (0,10), and a hit at fraction 0.3 reports distance 3. A zero direction or a distance
// not above zero gives no hit.
std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  const float length = direction.Length();
  if (!(length > 0) || !(distance > 0)) return std::nullopt;
  const Vec2 end = origin + direction * (distance / length);
  // Finite arguments can still overflow while the end is computed, so the end is checked as well
  // as the origin.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(end.x) || !std::isfinite(end.y)) {
    return std::nullopt;
  }
  SyncTransforms();
  ClosestRay ray(filter);
  world_->RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
  if (ray.hit) ray.hit->distance = ray.hitFraction * distance;
  return ray.hit;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, QueryFilter filter) {
  SyncTransforms();
  PointQuery query({point.x, point.y}, filter);
  // The box is only a small margin around the point to find candidates; the exact point is what
  // gets tested against each shape.
  b2AABB box;
  box.lowerBound = {point.x - b2_linearSlop, point.y - b2_linearSlop};
  box.upperBound = {point.x + b2_linearSlop, point.y + b2_linearSlop};
  world_->QueryAABB(&query, box);
  // Box2D's tree order depends on its history: report in the order colliders joined.
  std::vector<Collider2D*> ordered;
  // Walking the joined list instead of the found one makes the result repeatable.
  for (Collider2D* collider : colliders_) {
    if (std::find(query.found.begin(), query.found.end(), collider) != query.found.end()) ordered.push_back(collider);
  }
  return ordered;
}

// With several colliders at the point, the one that joined the world earliest wins, whatever is
// drawn on top.
Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, QueryFilter filter) {
  const auto all = OverlapPointAll(point, filter);
  return all.empty() ? nullptr : all.front();
}

// Includes the static bodies that colliders without a Rigidbody2D own, so it can exceed the number
// of Rigidbody2D components.
int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }

// Also counts pairs whose bounding boxes overlap without the shapes touching.
int PhysicsWorld::ContactCount() const { return world_->GetContactCount(); }

}  // namespace engine
