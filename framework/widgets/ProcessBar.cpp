/*
 * Turns a ratio into the scale of the fill sprite. set() starts a tween that hands each step to
 * onUpdate, which keeps the shown ratio in curRatio, so a later tween starts from there. Init has
 * to record the full scale before the first change, so both Awake and set call it.
 */
#include "framework/widgets/ProcessBar.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

void ProcessBar::Init() {
  if (isInit) return;
  if (engine::SpriteRenderer* full = barFull.Get()) {
    beginScale = full->GetTransform().LocalScale();
    xBegin = full->GetTransform().LocalPosition().x;
    isInit = true;
  }
}

void ProcessBar::set(float value) {
  Init();
  value = engine::Clamp01(value);
  // Two running tweens would both write curRatio and the scale, so the old one is cancelled first.
  if (tween_ != 0) engine::Tween::Cancel(tween_);
  tween_ = engine::Tween::Value({.from = curRatio,
                                 .to = value,
                                 .duration = 0.2,
                                 .ease = engine::Ease::Linear,
                                 .onUpdate = [this](float v) { onUpdate(v); },
                                 .onComplete = [this] { tween_ = 0; }},
                                this);
}

void ProcessBar::onUpdate(float value) {
  curRatio = value;
  if (engine::SpriteRenderer* full = barFull.Get()) {
    engine::Vec3 scale = beginScale;
    // Scales the recorded size, not the current one, so steps don't compound: 2 at ratio 0.5 gives
    // 1.
    if (horizontal) scale.x *= value; else scale.y *= value;
    full->GetTransform().SetLocalScale(scale);
  }
}

void ProcessBar::setColor(engine::Color color) {
  if (engine::SpriteRenderer* full = barFull.Get()) full->color = color;
}

void ProcessBar::SetOrder(int order) {
  if (engine::SpriteRenderer* b = bar.Get()) b->sortingOrder = order;
  if (engine::SpriteRenderer* full = barFull.Get()) full->sortingOrder = order + 1;
}

void ProcessBar::OnCloned(const engine::CloneMap& map) {
  bar = map.Map(bar);
  barFull = map.Map(barFull);
  isInit = false;
  // The copied id belongs to the source's tween, which the clone must not cancel.
  tween_ = 0;
}
