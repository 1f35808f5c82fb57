#pragma once
// Sticks to a target (position plus offset, and its rotation when asked); once the target is
// gone it waits TimeDestroy seconds and destroys its own object, unless isDestroy is set.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Follow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  bool FollowRotation = false;
  engine::Vec3 offset{};
  float TimeDestroy = 0;
  bool isDestroy = false;

  Follow() = default;
  Follow(const Follow&) = default;

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
};
