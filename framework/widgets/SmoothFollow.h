#pragma once
// Follows a target's position plus an offset with critically damped smoothing (each late
// frame step, or each fixed step), optionally keeping its own height.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class SmoothFollow : public engine::Component {
 public:
  engine::Camera* camera = nullptr;  // design-time link, not used by the follow
  engine::Ref<engine::GameObject> target;
  float smoothDampTime = 0.2f;
  engine::Transform* transform = nullptr;  // its own, cached at creation
  engine::Vec3 cameraOffset{};
  bool useFixedUpdate = false;
  bool KeepY = false;
  engine::Vec3 _smoothDampVelocity{};
  float lastZCam = 0;

  SmoothFollow() = default;
  SmoothFollow(const SmoothFollow& other);

  // Jumps to the followed place at once.
  void SetPosToTarget();

 protected:
  void Awake() override { transform = &GetTransform(); }
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  [[nodiscard]] engine::Vec3 Goal() const;
  void Follow(float deltaTime);
};
