/*
 * Turns the shape parts a collider describes into Box2D fixtures and keeps them in step with its
 * object. Refresh finds the governing Rigidbody2D, works out the placement relative to it and
 * calls Build when that placement or the shape has changed. The fixtures go on the rigid body if
 * there is one, otherwise on a static body the collider owns and moves itself. Work on the world
 * happens only while physics_ is set, between OnEnable and OnDisable. Teardown has a fixed order:
 * fixtures, own body, then removal from the world.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/Log.h"
#include "engine/physics/ConvexParts.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vec2 Rotate(Vec2 v, float degrees) {
  // Skipping the trigonometry at 0 returns the input exactly, without rounding.
  if (degrees == 0) return v;
  const float c = std::cos(degrees * kRadiansPerDegree);
  const float s = std::sin(degrees * kRadiansPerDegree);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Box2D welds polygon points closer than half a linear slop and asserts on what is left if
// fewer than three remain or the area vanishes: check first, so bad data is only reported.
bool UsablePolygon(const std::vector<b2Vec2>& points) {
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
  constexpr float kWeld = 0.5f * b2_linearSlop;
  int distinct = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    bool unique = true;
    // Each point is compared with all earlier ones, so a triangle with two coinciding corners
    // counts 2 distinct points and is refused.
    for (size_t j = 0; j < i && unique; ++j) unique = b2DistanceSquared(points[i], points[j]) > kWeld * kWeld;
    distinct += unique ? 1 : 0;
  }
  if (distinct < 3) return false;
  std::vector<Vec2> outline;
  for (const b2Vec2& p : points) outline.push_back({p.x, p.y});
  // The sign depends on the winding, which a mirroring scale flips, so only the magnitude is
  // tested.
  return std::abs(SignedArea(outline)) > b2_linearSlop * b2_linearSlop;
}

}  // namespace

// Copies the definition alone. The fixtures, the static body and the link to the world belong to
// the other collider, and sharing them would destroy them twice.
Collider2D::Collider2D(const Collider2D& other) : Component(other), def_(other.def_) {}

Collider2D::~Collider2D() {
  if (!physics_) return;
  DestroyFixtures();
  DestroyOwnBody();
  physics_->Remove(*this);
}

void Collider2D::OnEnable() {
  physics_ = PhysicsWorld::Current();
  // Without a current world physics_ stays null, and Refresh and the teardown then do nothing.
  if (!physics_) return;
  physics_->Add(*this);
  dirty_ = true;
  Refresh();
}

void Collider2D::OnDisable() {
  if (!physics_) return;
  DestroyFixtures();
  DestroyOwnBody();
  physics_->Remove(*this);
  // Cleared last, because DestroyOwnBody needs the world to destroy the body.
  physics_ = nullptr;
}

void Collider2D::ShapeChanged() {
  dirty_ = true;
  // A changed shape may be reported again if it too turns out unusable. While the collider is
  // disabled only the flags change, and OnEnable builds later.
  warned_ = false;
  if (physics_) Refresh();
}

void Collider2D::SetTrigger(bool isTrigger) {
  // An unchanged value must not rebuild, since that would end and restart the running contacts.
  if (def_.isTrigger == isTrigger) return;
  def_.isTrigger = isTrigger;
  ShapeChanged();  // contacts restart as the right kind
}

void Collider2D::SetFriction(float friction) {
  def_.friction = friction;
  for (b2Fixture* fixture : fixtures_) fixture->SetFriction(friction);
  ResetContactMixing();
}

void Collider2D::SetBounciness(float bounciness) {
  def_.bounciness = bounciness;
  for (b2Fixture* fixture : fixtures_) fixture->SetRestitution(bounciness);
  ResetContactMixing();
}

void Collider2D::SetDensity(float density) {
  def_.density = density;
  for (b2Fixture* fixture : fixtures_) fixture->SetDensity(density);
  // Box2D does not recompute a body's mass when a fixture's density changes, so the rigid body has
  // to be told.
  if (attached_) attached_->ApplyMass();
}

void Collider2D::SetOffset(Vec2 offset) {
  def_.offset = offset;
  ShapeChanged();
}

void Collider2D::SetFilter(std::uint16_t categoryBits, std::uint16_t maskBits) {
  def_.categoryBits = categoryBits;
  def_.maskBits = maskBits;
  ApplyFilter();
}

void Collider2D::ApplyFilter() {
  b2Filter filter;
  filter.categoryBits = def_.categoryBits;
  filter.maskBits = def_.maskBits;
  // SetFilterData makes Box2D filter the fixture's contacts again, so no rebuild is needed.
  for (b2Fixture* fixture : fixtures_) fixture->SetFilterData(filter);
}

// Box2D mixes friction and restitution when a contact begins: refresh the running ones.
void Collider2D::ResetContactMixing() {
  if (fixtures_.empty()) return;
  // One build puts all fixtures on the same body, so the first one leads to every contact. That
  // body may also carry other colliders' fixtures, hence the check for ours.
  for (b2ContactEdge* edge = fixtures_.front()->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    const bool ours = std::find(fixtures_.begin(), fixtures_.end(), contact->GetFixtureA()) != fixtures_.end() ||
                      std::find(fixtures_.begin(), fixtures_.end(), contact->GetFixtureB()) != fixtures_.end();
    if (!ours) continue;
    contact->ResetFriction();
    contact->ResetRestitution();
  }
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  // False without fixtures, and Box2D's edge shapes never contain a point, so segment parts do not
  // count.
  return std::any_of(fixtures_.begin(), fixtures_.end(),
                     [&](const b2Fixture* f) { return f->TestPoint({worldPoint.x, worldPoint.y}); });
}

Rigidbody2D* Collider2D::FindBody() const {
  for (const GameObject* object = &GetGameObject(); object; object = object->Parent()) {
    // The search starts at the collider's own object and the nearest match wins. A Rigidbody2D
    // that has no Box2D body at the moment is passed over, and the search goes on upwards.
    if (Rigidbody2D* body = object->GetComponent<Rigidbody2D>(); body && body->body_) return body;
  }
  return nullptr;
}

Collider2D::Placement Collider2D::CurrentPlacement(Rigidbody2D* body) const {
  const Transform& transform = GetTransform();
  const Vec3 scale = transform.LossyScale();
  Placement placement{.body = body, .scale = {scale.x, scale.y}};
  if (body && &body->GetGameObject() != &GetGameObject()) {
    const Transform& bodyTransform = body->GetTransform();
    const float bodyRotation = bodyTransform.Rotation();
    // Brings the offset into the body's own axes. With the body at (10, 0) turned 90 degrees and
    // the collider's object at (10, 2), the difference (0, 2) becomes (2, 0).
    placement.position = Rotate((transform.Position() - bodyTransform.Position()).xy(), -bodyRotation);
    placement.rotation = transform.Rotation() - bodyRotation;
  }
  return placement;
}

void Collider2D::Refresh() {
  if (!physics_) return;
  Rigidbody2D* body = FindBody();
  const Placement placement = CurrentPlacement(body);
  // The placement is relative to the body, so a child that moves along with its body keeps its
  // fixtures and contacts; moving or scaling it against the body rebuilds them.
  if (!built_ || dirty_ || !(placement == placement_)) Build(placement);
  if (body || !ownBody_) return;
  // A static collider follows its object wherever game code puts it.
  const Vec3 position = GetTransform().Position();
  const float angle = GetTransform().Rotation() * kRadiansPerDegree;
  const b2Vec2 current = ownBody_->GetPosition();
  // An unmoved object stops here, which keeps the wake-up below from rousing its neighbours on
  // every call.
  if (current.x == position.x && current.y == position.y && ownBody_->GetAngle() == angle) return;
  if (!Finite(position.xy()) || !std::isfinite(angle)) return;  // reported when the shape was built
  ownBody_->SetTransform({position.x, position.y}, angle);
  // Moving a static body does not wake what touches it; a sleeping body would hang in the air
  // after its support had gone.
  for (b2ContactEdge* edge = ownBody_->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

void Collider2D::Build(const Placement& placement) {
  // Comes before the flags are set, because DestroyFixtures clears built_.
  DestroyFixtures();
  placement_ = placement;
  built_ = true;
  dirty_ = false;

  std::vector<ShapePart> parts;
  AppendShapes(parts);
  const auto place = [&](Vec2 local) {
    // Scale first, then rotation, then position: with scale (2, 1), 90 degrees and position (3,
    // 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (3, 2).
    return Rotate({local.x * placement.scale.x, local.y * placement.scale.y}, placement.rotation) + placement.position;
  };
  const auto toBox2D = [](Vec2 v) { return b2Vec2(v.x, v.y); };

  b2Body* target = nullptr;
  if (placement.body) {
    // A collider that has come under a rigid body no longer needs its static one.
    DestroyOwnBody();
    target = placement.body->body_;
  } else {
    // An existing static body is kept across rebuilds; Refresh brings its pose up to date
    // afterwards.
    if (!ownBody_) {
      Vec3 position = GetTransform().Position();
      float angle = GetTransform().Rotation() * kRadiansPerDegree;
      if (!Finite(position.xy()) || !std::isfinite(angle)) {
        Log::Error("Physics: the collider on '", GetGameObject().Name(), "' has a non-finite pose; it waits at the origin");
        position = {};
        angle = 0;
      }
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = {position.x, position.y};
      def.angle = angle;
      ownBody_ = physics_->Box2DWorld().CreateBody(&def);
    }
    target = ownBody_;
  }

  b2FixtureDef def;
  def.density = def_.density;
  def.friction = def_.friction;
  def.restitution = def_.bounciness;
  def.isSensor = def_.isTrigger;
  def.filter.categoryBits = def_.categoryBits;
  def.filter.maskBits = def_.maskBits;
  // The fixture holds a plain pointer to this collider, so it must be destroyed no later than the
  // collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  size_t rejected = 0;
  for (const ShapePart& part : parts) {
    // Declared outside the switch because def.shape points at one of them until CreateFixture,
    // which makes its own copy.
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    switch (part.kind) {
      case ShapePart::Kind::Circle: {
        // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, -3)
        // gives 1.5.
        const float radius = part.radius * std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
        const Vec2 center = place(part.center);
        // Written as a negation so that a NaN radius is refused too. The continue goes on to the
        // next part, so one bad piece does not stop the others.
        if (!(radius > 0) || !std::isfinite(radius) || !Finite(center)) {
          ++rejected;
          continue;
        }
        circle.m_radius = radius;
        circle.m_p = toBox2D(center);
        def.shape = &circle;
        break;
      }
      case ShapePart::Kind::Polygon: {
        std::vector<b2Vec2> points;
        bool finite = true;
        for (const Vec2 p : part.points) {
          const Vec2 placed = place(p);
          finite = finite && Finite(placed);
          points.push_back(toBox2D(placed));
        }
        if (!finite || !UsablePolygon(points)) {
          ++rejected;
          continue;
        }
        // Set builds the convex hull itself, so the order of the points does not matter here.
        polygon.Set(points.data(), static_cast<int32>(points.size()));
        def.shape = &polygon;
        break;
      }
      case ShapePart::Kind::Segment: {
        std::vector<Vec2> placed;
        for (const Vec2 p : part.points) placed.push_back(place(p));
        // Four points are a segment from the second to the third, with the outer two as its
        // neighbours; two points are a plain segment.
        const bool smooth = placed.size() == 4;
        // The empty vectors only avoid indexing past the end; the count test below rejects such
        // parts.
        const Vec2 a = smooth ? placed[1] : (placed.empty() ? Vec2{} : placed[0]);
        const Vec2 b = smooth ? placed[2] : (placed.size() > 1 ? placed[1] : Vec2{});
        const bool finite = std::all_of(placed.begin(), placed.end(), Finite);
        if ((placed.size() != 2 && !smooth) || !finite || !((a - b).Length() > b2_linearSlop)) {
          ++rejected;
          continue;
        }
        if (!smooth) {
          edge.SetTwoSided(toBox2D(a), toBox2D(b));
          def.shape = &edge;
          break;
        }
        // Both faces, each one-sided with its neighbours as ghosts.
        edge.SetOneSided(toBox2D(placed[0]), toBox2D(a), toBox2D(b), toBox2D(placed[3]));
        def.shape = &edge;
        // The first face is created here and the reversed one by the shared call after the switch,
        // so this part yields two fixtures.
        fixtures_.push_back(target->CreateFixture(&def));
        edge.SetOneSided(toBox2D(placed[3]), toBox2D(b), toBox2D(a), toBox2D(placed[0]));
        break;
      }
    }
    fixtures_.push_back(target->CreateFixture(&def));
  }

  if (rejected > 0 && !warned_) {
    warned_ = true;
    Log::Warning("Physics: the collider on '", GetGameObject().Name(), "' has an unusable shape (", rejected, " of ",
                 parts.size(), " pieces left out: zero or non-finite size or scale, or no area)");
  }
  if (placement.body && placement.body->body_) {
    attached_ = placement.body;
    attached_->colliders_.push_back(this);
    // Runs once all fixtures are in place, so the mass takes in the whole shape.
    attached_->ApplyMass();
  } else if (fixtures_.empty()) {
    // With no usable piece, an empty static body would only burden the world.
    DestroyOwnBody();
  }
}

void Collider2D::DestroyFixtures() {
  for (b2Fixture* fixture : fixtures_) fixture->GetBody()->DestroyFixture(fixture);
  fixtures_.clear();
  built_ = false;
  if (attached_) {
    // The collider leaves the body's list before the mass is worked out again, so it no longer
    // counts there.
    std::erase(attached_->colliders_, this);
    attached_->ApplyMass();
    attached_ = nullptr;
  }
}

void Collider2D::DestroyOwnBody() {
  if (!ownBody_ || !physics_) return;
  // Box2D destroys a body's remaining fixtures with it, which would leave fixtures_ dangling;
  // callers therefore make sure the list is empty first.
  physics_->Box2DWorld().DestroyBody(ownBody_);
  ownBody_ = nullptr;
}

}  // namespace engine
