#include "engine/physics/ContactQueue.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

void ContactQueue::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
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
    if (count > 0) point = (1.0f / static_cast<float>(count)) * point;
    event.pointCount = count;
    event.point = ToVec(point);
    event.normal = ToVec(world.normal);
    event.velocityA = ToVec(fa->GetBody()->GetLinearVelocityFromWorldPoint(point));
    event.velocityB = ToVec(fb->GetBody()->GetLinearVelocityFromWorldPoint(point));
  }
  begun_.insert(contact);
  events_.push_back(std::move(event));
}

void ContactQueue::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  const bool trigger = fa->IsSensor() || fb->IsSensor();
  begun_.erase(contact);
  events_.push_back({.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit,
                     .a = ColliderOf(fa),
                     .b = ColliderOf(fb)});
}

std::vector<ContactEvent> ContactQueue::Take() {
  std::vector<ContactEvent> taken = std::move(events_);
  events_.clear();
  return taken;
}

}  // namespace engine
