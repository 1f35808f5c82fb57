/*
 * Keeps one Box2D body in step with its object's transform. Settings stay in def_ and are
 * forwarded while a body exists, so a body can be destroyed and made again from them. The synced
 * pose is the transform pose last read or written here; a transform that differs from it was moved
 * by game code. PullTransform turns such a difference into a teleport, and PushPose writes the
 * simulated pose back. BeginMove before a step needs EndMove after it, or the body keeps the
 * velocity that drove it to its target.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Multiply on the way into Box2D, divide on the way out: 90 degrees are about 1.571 radians.
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

b2Vec2 ToBox2D(Vec2 v) { return {v.x, v.y}; }
Vec2 FromBox2D(b2Vec2 v) { return {v.x, v.y}; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Box2D (built with its assertions on in Debian) cannot recover from a NaN or an infinity
// in a pose or a velocity: such values are refused with an error and the body keeps its own.
bool Accept(const Rigidbody2D& body, bool finite, const char* what) {
  // The check's result is returned unchanged, so callers can use this as their guard.
  if (!finite) Log::Error("Physics: ignored a non-finite ", what, " for '", body.GetGameObject().Name(), "'");
  return finite;
}

// A teleported body must not leave sleeping neighbours hanging in the air.
void WakeTouching(b2Body& body) {
  // Box2D refreshes this list during a step, so right after SetTransform it still holds the
  // neighbours at the old place.
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

}  // namespace

Rigidbody2D::Rigidbody2D(BodyDef def) : def_(def) {}

// The body, pending targets and synced pose are not copied; OnEnable gives the copy its own.
// Angular velocity is read from the body directly because AngularVelocity() returns degrees and
// the field holds radians.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      def_(other.def_),
      velocity_(other.Velocity()),
      angularVelocity_(other.body_ ? other.body_->GetAngularVelocity() : other.angularVelocity_) {}

// Handles destruction while still enabled; after OnDisable physics_ is null and nothing is left to
// do.
Rigidbody2D::~Rigidbody2D() {
  if (physics_) {
    DestroyBody();
    physics_->Remove(*this);
  }
}

void Rigidbody2D::OnEnable() {
  physics_ = PhysicsWorld::Current();
  if (!physics_) return;
  CreateBody(*physics_);
  physics_->Add(*this);
  // Comes last because the body must exist before colliders can become its shapes.
  physics_->RefreshCollidersUnder(GetGameObject());
}

void Rigidbody2D::OnDisable() {
  if (!physics_) return;
  DestroyBody();
  physics_->Remove(*this);
  // Cleared last, since DestroyBody and Remove both need it.
  physics_ = nullptr;
}

void Rigidbody2D::CreateBody(PhysicsWorld& physics) {
  const Transform& transform = GetTransform();
  Vec3 position = transform.Position();
  float rotation = transform.Rotation();
  if (!Accept(*this, Finite(position.xy()) && std::isfinite(rotation), "pose (the body starts at the origin)")) {
    position = {};
    rotation = 0;
  }
  b2BodyDef def;
  def.type = ToBox2D(def_.type);
  def.position = {position.x, position.y};
  def.angle = rotation * kRadiansPerDegree;
  def.linearVelocity = ToBox2D(velocity_);
  def.angularVelocity = angularVelocity_;
  def.linearDamping = def_.linearDamping;
  def.angularDamping = def_.angularDamping;
  def.allowSleep = def_.allowSleep;
  def.fixedRotation = def_.fixedRotation;
  def.bullet = def_.bullet;
  def.enabled = def_.simulated;
  def.gravityScale = def_.gravityScale;
  // Leads from a b2Body back to this component, which must therefore stay at its address while the
  // body lives.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics.Box2DWorld().CreateBody(&def);
  // Starting in sync keeps the first PullTransform from treating the starting pose as a teleport.
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  ApplyMass();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // The velocities are kept for the next CreateBody. During a move the body carries the velocity
  // that drives it to the target, so the ones saved by BeginMove are kept instead.
  velocity_ = FromBox2D(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity();
  if (moving_) {
    velocity_ = savedVelocity_;
    angularVelocity_ = savedAngularVelocity_;
  }
  // Looping over a copy stays valid even if DestroyFixtures changes colliders_.
  const auto colliders = colliders_;
  for (Collider2D* collider : colliders) collider->DestroyFixtures();
  colliders_.clear();
  // Box2D frees any fixtures still on the body here, so the colliders had to let go of theirs
  // first.
  physics_->Box2DWorld().DestroyBody(body_);
  body_ = nullptr;
  movePosition_.reset();
  moveRotation_.reset();
  moving_ = false;
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || def_.type != BodyType::Dynamic) return;
  // Goes back to the mass and inertia the fixtures give, so repeated calls scale from those and
  // not from an earlier set mass.
  body_->ResetMassData();
  if (def_.mass <= 0) return;
  b2MassData data;
  body_->GetMassData(&data);
  // Scale the inertia with the mass, so the shape's spread of mass is kept. Box2D asserts
  // on an inertia about the centre that rounds to 0 or less: such a body does not turn.
  if (data.mass > 0) data.I *= def_.mass / data.mass;
  // For example, fixtures giving mass 2 and inertia 4 with a set mass of 6 scale by 3, to inertia
  // 12.
  data.mass = def_.mass;
  // GetMassData gives the inertia about the body's origin, so the share due to the centre's offset
  // is taken off. With mass 6, inertia 12 and a centre 1 unit away, 12 - 6 = 6 remains and the
  // inertia is kept. The negated comparison also catches NaN.
  if (!(data.I - data.mass * b2Dot(data.center, data.center) > 0.0f)) data.I = 0;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetType(BodyType type) {
  def_.type = type;
  if (!body_) return;
  body_->SetType(ToBox2D(type));
  // Box2D recomputes the mass from the fixtures when the type changes, so a set mass has to be
  // applied again.
  ApplyMass();
}

float Rigidbody2D::Mass() const { return body_ ? body_->GetMass() : def_.mass; }

void Rigidbody2D::SetMass(float kilograms) {
  // A negative or NaN mass becomes 0, and ApplyMass then stops after the reset.
  def_.mass = std::max(0.0f, kilograms);
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Gravity does not act on a sleeping body, so a resting one would not react to the new scale.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetLinearDamping(float damping) {
  def_.linearDamping = damping;
  if (body_) body_->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  def_.angularDamping = damping;
  if (body_) body_->SetAngularDamping(damping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  def_.fixedRotation = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::SetBullet(bool bullet) {
  def_.bullet = bullet;
  if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::SetAllowSleep(bool allow) {
  def_.allowSleep = allow;
  if (body_) body_->SetSleepingAllowed(allow);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  def_.simulated = simulated;
  // A disabled body still exists but takes no part in collisions or the simulation.
  if (body_) body_->SetEnabled(simulated);
}

// While a body exists velocity_ can be out of date, because the solver changes only the body's
// value.
Vec2 Rigidbody2D::Velocity() const { return body_ ? FromBox2D(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!Accept(*this, Finite(velocity), "velocity")) return;
  velocity_ = velocity;
  // Box2D ignores this on a static body and wakes a sleeping one when the velocity is not zero.
  if (body_) body_->SetLinearVelocity(ToBox2D(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) / kRadiansPerDegree;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Accept(*this, std::isfinite(degreesPerSecond), "angular velocity")) return;
  angularVelocity_ = degreesPerSecond * kRadiansPerDegree;
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

Vec2 Rigidbody2D::Position() const {
  return body_ ? FromBox2D(body_->GetPosition()) : GetTransform().Position().xy();
}

float Rigidbody2D::Rotation() const { return body_ ? body_->GetAngle() / kRadiansPerDegree : GetTransform().Rotation(); }

void Rigidbody2D::AddForce(Vec2 force) {
  // Testing body_ first means a bad value is dropped without an error when there is no body.
  if (body_ && Accept(*this, Finite(force), "force")) body_->ApplyForceToCenter(ToBox2D(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
  // Off the centre of mass a force also turns the body: (0, 10) applied 2 units to its right gives
  // a torque of 20.
  if (body_ && Accept(*this, Finite(force) && Finite(worldPoint), "force")) body_->ApplyForce(ToBox2D(force), ToBox2D(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque) {
  if (body_ && Accept(*this, std::isfinite(torque), "torque")) body_->ApplyTorque(torque, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (body_ && Accept(*this, Finite(impulse), "impulse")) body_->ApplyLinearImpulseToCenter(ToBox2D(impulse), true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
  // Only stored here; BeginMove uses it up, so the last call before a step wins.
  if (Accept(*this, Finite(position), "target position")) movePosition_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Accept(*this, std::isfinite(degrees), "target rotation")) moveRotation_ = degrees;
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  // Box2D also clears the velocities and forces of a body put to sleep.
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::PullTransform() {
  if (!body_) return;
  const Transform& transform = GetTransform();
  const Vec3 position = transform.Position();
  const float rotation = transform.Rotation();
  // Exact comparison works because the synced values were read back from the transform. A change
  // in z alone is not a move.
  if (position.x == syncedPosition_.x && position.y == syncedPosition_.y && rotation == syncedRotation_) return;
  // Recorded even if the pose is refused below: PushPose then sees that it differs from the body's
  // and overwrites it.
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  if (!Finite(position.xy()) || !std::isfinite(rotation)) {
    // Reported once; the next write-back puts the body's own pose in the transform again.
    if (!poseRejected_) Accept(*this, false, "pose (the body stays where it was)");
    // NaN never equals itself, so such a pose passes the comparison above on every call; the flag
    // stops repeated errors until a pose is accepted.
    poseRejected_ = true;
    return;
  }
  poseRejected_ = false;
  hasPrevious_ = false;  // a teleport is not smoothed
  body_->SetTransform({position.x, position.y}, rotation * kRadiansPerDegree);
  // SetTransform does not wake a body, so one moved into the air while asleep would hang there.
  if (def_.type != BodyType::Static) body_->SetAwake(true);
  WakeTouching(*body_);
}

void Rigidbody2D::PushPose() {
  if (!body_ || def_.type == BodyType::Static) return;
  const b2Vec2 position = body_->GetPosition();
  const float rotation = body_->GetAngle() / kRadiansPerDegree;
  // After Interpolate the synced pose is a blended one, so it differs from the body's and the real
  // pose is written.
  if (position.x == syncedPosition_.x && position.y == syncedPosition_.y && rotation == syncedRotation_) return;
  Transform& transform = GetTransform();
  transform.SetPosition({position.x, position.y, transform.Position().z});
  transform.SetRotation(rotation);
  // What the transform reads back (parents may round it) is what the next step compares to.
  syncedPosition_ = transform.Position();
  syncedRotation_ = transform.Rotation();
}

void Rigidbody2D::RememberPose() {
  if (!body_ || !def_.interpolate) return;
  // Must be taken before the body is stepped, as it is the start of the blend in Interpolate.
  previousPosition_ = FromBox2D(body_->GetPosition());
  previousRotation_ = body_->GetAngle() / kRadiansPerDegree;
  hasPrevious_ = true;
}

void Rigidbody2D::Interpolate(float alpha) {
  if (!body_ || !def_.interpolate || !hasPrevious_ || def_.type == BodyType::Static || !body_->IsAwake()) return;
  Transform& transform = GetTransform();
  const Vec3 now = transform.Position();
  // Game code moved it since the step: that wins (it is a teleport at the next step).
  if (now.x != syncedPosition_.x || now.y != syncedPosition_.y || transform.Rotation() != syncedRotation_) return;
  const Vec2 current = FromBox2D(body_->GetPosition());
  const float rotation = body_->GetAngle() / kRadiansPerDegree;
  // An alpha of 0 shows the previous pose and 1 the current one; from x 2 to x 3, 0.25 shows 2.25.
  const Vec2 shown = previousPosition_ + (current - previousPosition_) * alpha;
  transform.SetPosition({shown.x, shown.y, now.z});
  // Box2D does not wrap angles, so a plain blend follows the turn: 350 to 370 degrees at 0.5 gives
  // 360.
  transform.SetRotation(Lerp(previousRotation_, rotation, alpha));
  // Without this the next PullTransform would take the blended pose for a move by game code and
  // teleport the body to it.
  syncedPosition_ = transform.Position();
  syncedRotation_ = transform.Rotation();
}

void Rigidbody2D::BeginMove(float dt) {
  if (!body_ || (!movePosition_ && !moveRotation_) || dt <= 0) return;
  // A static body has no velocity to drive it, so it is placed at the target at once. A missing
  // target keeps the body's current value.
  if (def_.type == BodyType::Static) {
    const Vec2 position = movePosition_.value_or(FromBox2D(body_->GetPosition()));
    const float angle = moveRotation_ ? *moveRotation_ * kRadiansPerDegree : body_->GetAngle();
    body_->SetTransform(ToBox2D(position), angle);
    WakeTouching(*body_);
    Transform& transform = GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    transform.SetRotation(angle / kRadiansPerDegree);
    syncedPosition_ = transform.Position();
    syncedRotation_ = transform.Rotation();
  } else {
    savedVelocity_ = FromBox2D(body_->GetLinearVelocity());
    savedAngularVelocity_ = body_->GetAngularVelocity();
    moving_ = true;
    // The velocity covers the whole way in one step: from x 1 to 1.5 at 0.02 s it is 25 units per
    // second. With only one target set, the other velocity stays as it was.
    if (movePosition_) body_->SetLinearVelocity((1.0f / dt) * (ToBox2D(*movePosition_) - body_->GetPosition()));
    if (moveRotation_) body_->SetAngularVelocity((*moveRotation_ * kRadiansPerDegree - body_->GetAngle()) / dt);
    body_->SetAwake(true);
  }
  movePosition_.reset();
  moveRotation_.reset();
}

void Rigidbody2D::EndMove() {
  if (!moving_ || !body_) return;
  // Any velocity change that contacts caused during the move is dropped here.
  body_->SetLinearVelocity(ToBox2D(savedVelocity_));
  body_->SetAngularVelocity(savedAngularVelocity_);
  moving_ = false;
}

}  // namespace engine
