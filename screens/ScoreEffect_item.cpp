#include "screens/ScoreEffect_item.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

void ScoreEffect_item::Start() {
  if (engine::RectTransform* rect = cache_recttransform()) startY_ = rect->anchoredPosition.y;
}

void ScoreEffect_item::Update() {
  age_ += static_cast<float>(engine::Time::unscaledDeltaTime());
  const float t = std::clamp(age_ / lifeTime, 0.0f, 1.0f);
  if (engine::RectTransform* rect = cache_recttransform()) rect->anchoredPosition.y = startY_ - rise * t;
  // A quick fade in, then a fade out over the last 40 % of the life.
  const float pop = std::min(1.0f, age_ / 0.12f);
  if (engine::Label* label = txt.Get()) {
    engine::Color c = label->color;
    c.a = t < 0.6f ? pop : std::max(0.0f, 1 - (t - 0.6f) / 0.4f);
    label->color = c;
  }
  if (age_ >= lifeTime) GetWorld().Destroy(GetGameObject());
}
