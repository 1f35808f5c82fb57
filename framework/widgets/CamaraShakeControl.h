#pragma once
// Shakes the camera's object up and down about where it started: each Shake adds strength
// (up to MaxRicher) and time; the strength dies down by a tenth per frame. Q shakes once.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CamaraShakeControl : public engine::Component {
 public:
  inline static engine::Ref<CamaraShakeControl> Instance;
  float timeShake = 0.5f;
  float forceUnit = 0.05f;
  float speedCam = 0.5f;
  float MaxRicher = 0.25f;
  float speed = 0;
  float richter = 0;
  float time = 0;
  bool stop = false;
  engine::Vec3 beginPos{};
  engine::Vec3 targetTo{};

  CamaraShakeControl() = default;
  CamaraShakeControl(const CamaraShakeControl&) = default;

  void Shake(float scale);
  void Disable() { stop = true; }
  void Enable() { stop = false; }

 protected:
  void Awake() override;
  void Update() override;
};
