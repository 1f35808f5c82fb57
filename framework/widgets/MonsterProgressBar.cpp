/*
 * Eases a bar's width to a ratio: Set starts a tween whose steps go through onUpdate, which stores
 * the ratio and resizes the bar from the width recorded in Awake.
 */
#include "framework/widgets/MonsterProgressBar.h"

#include <algorithm>

#include "engine/scene/CloneMap.h"
#include "engine/ui/RectTransform.h"

void MonsterProgressBar::Awake() {
  instance = this;
  if (engine::UiImage* b = bar.Get()) beginsize = engine::RectTransform::Of(b->GetGameObject()).Size();
}

void MonsterProgressBar::Set(float ratio) {
  ratio = std::clamp(ratio, 0.001f, 1.0f);
  // Two running tweens would both write curRatio and the width.
  if (tween_ != 0) engine::Tween::Cancel(tween_);
  tween_ = engine::Tween::Value({.from = curRatio,
                                 .to = ratio,
                                 .duration = 0.5,
                                 .ease = engine::Ease::CubicInOut,
                                 .onUpdate = [this](float v) { onUpdate(v); },
                                 .onComplete = [this] { tween_ = 0; }},
                                this);
}

void MonsterProgressBar::onUpdate(float value) {
  curRatio = value;  // the next Set starts from where the bar is
  if (engine::UiImage* full = barfull.Get()) full->SetEnabled(value != 0);
  if (engine::UiImage* b = bar.Get()) {
    auto& rect = engine::RectTransform::Of(b->GetGameObject());
    // Scales the recorded width, not the current one: 200 at 0.25 gives 50. The height is kept.
    rect.SetSize({beginsize.x * value, rect.Size().y});
  }
}

void MonsterProgressBar::OnCloned(const engine::CloneMap& map) {
  bar = map.Map(bar);
  barfull = map.Map(barfull);
  // The copied id names the original's tween, which a Set on the copy would otherwise cancel.
  tween_ = 0;
}
