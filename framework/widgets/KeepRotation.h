#pragma once
// Keeps its object upright (or at a constant rotation) whatever its parent does.
#include "engine/scene/Component.h"

class KeepRotation : public engine::Component {
 public:
  float beginRotation = 0;  // degrees, recorded at start
  bool isUseConst = false;
  float constRotation = 0;

  KeepRotation() = default;
  KeepRotation(const KeepRotation&) = default;

 protected:
  void Start() override { beginRotation = GetTransform().Rotation(); }
  void Update() override { GetTransform().SetRotation(isUseConst ? constRotation : 0); }
  void FixedUpdate() override { GetTransform().SetRotation(0); }
};
