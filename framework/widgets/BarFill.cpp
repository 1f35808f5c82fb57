/*
 * Eases the shown ratio towards the one given to Set and redraws the sprite, image and label on
 * the way. Set stores just the goal; Update does the moving and stops working once both ratios are
 * equal.
 */
#include "framework/widgets/BarFill.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"

void BarFill::Awake() {
  if (emptyBegin) {
    curRatio = ratioDisplay = 0;
  } else {
    curRatio = ratioDisplay = 1;
    // The full width is taken from the sprite only when the bar begins full; an empty start uses
    // MaxSize as already set.
    if (engine::SpriteRenderer* s = sprite.Get()) MaxSize = s->size;
  }
  Apply();
}

void BarFill::Set(float ratio, float max) {
  maxHp = max;
  curRatio = engine::Clamp01(ratio);
}

std::string BarFill::HpText(float ratio) const {
  const float shown = 10 * maxHp * ratio;
  // Rounds up, but anything below 1 shows as 0: with maxHp 3, ratio 0.5 reads "15/30" and ratio
  // 0.01 reads "0/30".
  const long current = shown < 1 ? 0 : static_cast<long>(std::ceil(shown));
  return engine::Concat(current, "/", static_cast<long>(std::ceil(10 * maxHp)));
}

void BarFill::Update() {
  if (ratioDisplay == curRatio) return;
  ratioDisplay = engine::Lerp(ratioDisplay, curRatio, static_cast<float>(engine::Time::deltaTime()) * speed);
  // The glide would only creep ever closer: land once too close to see.
  if (std::abs(ratioDisplay - curRatio) < 1e-4f) ratioDisplay = curRatio;
  Apply();
  if (maxHp > 0) {
    if (TextMeshOutLine* label = textHp.Get()) label->Set(HpText(ratioDisplay));
  }
}

void BarFill::Apply() {
  if (engine::SpriteRenderer* s = sprite.Get()) {
    curSize = {ratioDisplay * MaxSize.x, MaxSize.y};
    s->size = curSize;
  }
  if (engine::UiImage* image = img.Get()) image->fillAmount = ratioDisplay;
}

void BarFill::OnCloned(const engine::CloneMap& map) {
  sprite = map.Map(sprite);
  img = map.Map(img);
  textHp = map.Map(textHp);
}
