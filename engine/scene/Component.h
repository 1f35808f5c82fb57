#pragma once
// Base of every behaviour attached to a scene object. Override the lifecycle steps you need:
//
//   Awake        once, when the object is first active (at creation if it is active)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate  every fixed step (0.02 s of game time), before the physics step
//   Update       every frame;  LateUpdate after every Update, routine and delayed call
//   OnDisable    when it stops being active and enabled (also before OnDestroy)
//   OnDestroy    when its object or the component is destroyed (only after Awake ran)
//   OnApplicationPause(bool), OnApplicationQuit
//
// A component type must be copy-constructible to be copied by Instantiate; the copy starts
// with fresh engine state (not awake, not started, no routines). References into the copied
// hierarchy can be redirected to the copies in OnCloned.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"

namespace engine {

class CloneMap;
class GameObject;
class Transform;
class World;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  [[nodiscard]] GameObject& GetGameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& GetTransform() const;
  [[nodiscard]] World& GetWorld() const;

  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool IsActiveAndEnabled() const { return live_; }
  [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

  // Routines. Starting one on an inactive object logs a warning and returns an empty handle.
  // They stop when the object is deactivated or destroyed (not when only the component is
  // disabled), or by handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by name, on game time. They keep running while the object is inactive and
  // end when the component is destroyed.
  void Invoke(std::string name, double delay, std::function<void()> call);
  void InvokeRepeating(std::string name, double delay, double interval, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view name) const;
  [[nodiscard]] bool IsInvoking() const;

 protected:
  Component() = default;
  // Copies only what a derived class declares; the engine state starts fresh.
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCloned(const CloneMap& /*map*/) {}

 private:
  friend class GameObject;
  friend class World;
  using Cloner = std::shared_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  size_t worldIndex_ = 0;
  bool enabled_ = true;
  bool awake_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
