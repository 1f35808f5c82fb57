#pragma once
// A world progress bar: `barFull` is scaled from its starting scale by the ratio, along x
// (horizontal) or y, gliding there in 0.2 s.
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenRunner.h"

class ProcessBar : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> bar;
  engine::Ref<engine::SpriteRenderer> barFull;
  bool horizontal = true;
  bool center = false;
  engine::Vec3 beginScale = engine::Vec3::One();
  bool isInit = false;
  float xBegin = 0;
  float curRatio = 1;

  ProcessBar() = default;
  ProcessBar(const ProcessBar&) = default;

  void set(float value);
  void onUpdate(float value);
  void setColor(engine::Color color);
  void SetOrder(int order);

 protected:
  void Awake() override { Init(); }
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Init();
  engine::TweenId tween_ = 0;
};
