#pragma once
// How a Rigidbody2D moves, with the defaults a new body gets. Units: world units (metres),
// kilograms, seconds.
//
//   obj.AddComponent<engine::Rigidbody2D>(engine::BodyDef{.gravityScale = 0.8f, .bullet = true});
namespace engine {

enum class BodyType {
  Dynamic,    // moved by gravity, forces and contacts
  Kinematic,  // moved only by its velocity or MovePosition; pushes dynamic bodies, feels nothing
  Static,     // never moves by itself; game code may still teleport it through the transform
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  float mass = 0;            // kg; 0 takes the mass from the colliders' density and area
  float gravityScale = 1;    // multiplies the world's gravity for this body
  float linearDamping = 0;   // 1/s; 0 is none
  float angularDamping = 0;  // 1/s; 0 is none
  bool fixedRotation = false;
  bool bullet = false;       // continuous collision also against other moving bodies
  bool allowSleep = true;    // a body at rest may sleep (costs nothing until touched)
  bool simulated = true;     // false: the body and its colliders take no part in the world
  // Between steps, show the body between its last two poses at the frame's time, so motion
  // looks smooth when frames and steps do not line up (60 frames against 50 steps a second).
  // A fixed step's FixedUpdate sees the world at the step's time and its physics carries the
  // world one step on, so the poses before and after the frame's last step bracket the
  // frame's time. Contact callbacks and Update still see the stepped pose; LateUpdate and
  // drawing see the smoothed one.
  bool interpolate = false;
};

}  // namespace engine
