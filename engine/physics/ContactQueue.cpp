/*
 * Turns Box2D's begin and end reports, which come per pair of fixtures, into events per pair of
 * colliders. BeginContact and EndContact keep a count of touching fixtures under a key that
 * ignores order, and append an event only when the count leaves zero or returns to it. Take hands
 * over the list in order and empties it, leaving out an exit that a later enter undid. The counts
 * outlive Take, so a contact that lasts over many steps stays known.
 */
#include "engine/physics/ContactQueue.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

// The cast cannot check anything: each fixture in the world has to carry its Collider2D's address
// as user data.
Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

// std::less gives a total order even for unrelated pointers, which a plain < does not promise.
ContactQueue::Pair ContactQueue::Key(const Collider2D* a, const Collider2D* b) {
  return std::less<const Collider2D*>()(a, b) ? Pair{a, b} : Pair{b, a};
}

void ContactQueue::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  const Pair key = Key(ColliderOf(fa), ColliderOf(fb));
  // A ball rolling over a joint takes the count 1, 2, 1, 0: the enter comes at the first 1, the
  // exit at 0.
  if (++touching_[key] > 1) return;  // the colliders already touch through other fixtures
  const bool trigger = fa->IsSensor() || fb->IsSensor();
  ContactEvent event{.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter,
                     .a = ColliderOf(fa),
                     .b = ColliderOf(fb)};
  if (!trigger) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    const int count = contact->GetManifold()->pointCount;
    b2Vec2 point(0, 0);
    for (int i = 0; i < count; ++i) point += world.points[i];
    // Points (1,0) and (3,0) give (2,0); with no points the origin stays and the division is
    // skipped.
    if (count > 0) point = (1.0f / static_cast<float>(count)) * point;
    event.pointCount = count;
    event.point = ToVec(point);
    event.normal = ToVec(world.normal);
    // Read now because the solver changes both velocities later in the step.
    event.velocityA = ToVec(fa->GetBody()->GetLinearVelocityFromWorldPoint(point));
    event.velocityB = ToVec(fb->GetBody()->GetLinearVelocityFromWorldPoint(point));
  }
  begun_.insert(key);
  events_.push_back(std::move(event));
}

void ContactQueue::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  const Pair key = Key(ColliderOf(fa), ColliderOf(fb));
  const auto it = touching_.find(key);
  if (it == touching_.end() || --it->second > 0) return;
  // Erasing at zero keeps only live pairs in the map, so the next touch starts again from 1.
  touching_.erase(it);
  begun_.erase(key);
  const bool trigger = fa->IsSensor() || fb->IsSensor();
  events_.push_back({.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit,
                     .a = ColliderOf(fa),
                     .b = ColliderOf(fb)});
}

std::vector<ContactEvent> ContactQueue::Take() {
  std::vector<ContactEvent> pending = std::move(events_);
  // A moved-from vector is only sure to be valid, not empty.
  events_.clear();
  // An exit later undone by an enter of the same live pair is no news: drop both.
  std::vector<bool> drop(pending.size(), false);
  std::unordered_map<Pair, size_t, PairHash> openExit;
  for (size_t i = 0; i < pending.size(); ++i) {
    const ContactEvent& e = pending[i];
    const Collider2D* a = e.a.Get();
    const Collider2D* b = e.b.Get();
    if (!a || !b) continue;  // a destroyed collider's address may be reused: never match it
    const Pair key = Key(a, b);
    const bool exit = e.kind == ContactEvent::Kind::TriggerExit || e.kind == ContactEvent::Kind::CollisionExit;
    if (exit) {
      // Holds the latest unmatched exit. Exit, enter, exit keeps the last exit alone, while enter
      // then exit keeps both.
      openExit[key] = i;
    } else if (const auto it = openExit.find(key); it != openExit.end()) {
      drop[it->second] = true;
      drop[i] = true;
      openExit.erase(it);
    }
  }
  std::vector<ContactEvent> taken;
  taken.reserve(pending.size());
  for (size_t i = 0; i < pending.size(); ++i) {
    if (!drop[i]) taken.push_back(std::move(pending[i]));
  }
  return taken;
}

}  // namespace engine
