/*
 * Connects a component to its object and, through it, to the World: routines and delayed calls go
 * to the world's scheduler with the component passed as their owner. The pointer to the object is
 * null until GameObject::Attach sets it, so most of these methods cannot be called from a derived
 * constructor. SetEnabled and StartRoutine check for that case themselves.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

World& Component::GetWorld() const { return gameObject_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object the flag is only stored; Attach and UpdateActivation read it later.
  if (!gameObject_ || destroyed_) return;
  World& world = GetWorld();
  // A component that is not awake yet is skipped: its GameObject awakens it first and then reads
  // this flag, so OnEnable cannot run ahead of Awake.
  if (enabled && awake_ && !live_ && gameObject_->ActiveInHierarchy()) world.Enable(*this);
  else if (!enabled && live_) world.Disable(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's activity is tested, so a disabled component can still start a routine.
  if (destroyed_ || !gameObject_ || !gameObject_->ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on '", gameObject_ ? gameObject_->Name() : std::string("?"),
                 "': the object is inactive");
    return {};
  }
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

void Component::Invoke(std::string name, double delay, std::function<void()> call) {
  if (destroyed_) return;
  GetWorld().Routines().Invoke(*this, std::move(name), delay, std::move(call));
}

void Component::InvokeRepeating(std::string name, double delay, double interval, std::function<void()> call) {
  if (destroyed_) return;
  GetWorld().Routines().Invoke(*this, std::move(name), delay, std::move(call), interval);
}

void Component::CancelInvoke(std::string_view name) { GetWorld().Routines().CancelInvoke(*this, name); }

void Component::CancelInvoke() { GetWorld().Routines().CancelAllInvokes(*this); }

bool Component::IsInvoking(std::string_view name) const { return GetWorld().Routines().IsInvoking(*this, name); }

bool Component::IsInvoking() const { return GetWorld().Routines().IsInvokingAny(*this); }

}  // namespace engine
