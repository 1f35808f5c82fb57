/*
 * Moves the object toward Goal() step by step. LateUpdate and FixedUpdate both lead to Follow, and
 * useFixedUpdate lets just one of them act, with the time step that fits it. _smoothDampVelocity
 * carries the motion from one step to the next, so SetPosToTarget clears it when it jumps.
 */
#include "framework/widgets/SmoothFollow.h"

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/SmoothDamp.h"

// Leaves out _smoothDampVelocity and transform: a copy starts at rest and caches its own transform
// in Awake.
SmoothFollow::SmoothFollow(const SmoothFollow& other)
    : engine::Component(other),
      camera(other.camera),
      target(other.target),
      smoothDampTime(other.smoothDampTime),
      cameraOffset(other.cameraOffset),
      useFixedUpdate(other.useFixedUpdate),
      KeepY(other.KeepY),
      lastZCam(other.lastZCam) {}

engine::Vec3 SmoothFollow::Goal() const {
  engine::Vec3 goal = target->GetTransform().Position() + cameraOffset;
  // Aiming at the current height gives y no gap to close.
  if (KeepY) goal.y = GetTransform().Position().y;
  return goal;
}

void SmoothFollow::Follow(float deltaTime) {
  if (!target) return;
  const engine::Vec3 goal = Goal();
  engine::Vec3 at = GetTransform().Position();
  at.x = engine::SmoothDamp(at.x, goal.x, _smoothDampVelocity.x, smoothDampTime, deltaTime);
  at.y = engine::SmoothDamp(at.y, goal.y, _smoothDampVelocity.y, smoothDampTime, deltaTime);
  at.z = engine::SmoothDamp(at.z, goal.z, _smoothDampVelocity.z, smoothDampTime, deltaTime);
  GetTransform().SetPosition(at);
}

void SmoothFollow::LateUpdate() {
  if (!useFixedUpdate) Follow(static_cast<float>(engine::Time::deltaTime()));
}

void SmoothFollow::FixedUpdate() {
  if (useFixedUpdate) Follow(static_cast<float>(engine::Time::fixedDeltaTime()));
}

void SmoothFollow::SetPosToTarget() {
  if (!target) return;
  GetTransform().SetPosition(Goal());
  _smoothDampVelocity = {};
}

void SmoothFollow::OnCloned(const engine::CloneMap& map) { target = map.Map(target); }
