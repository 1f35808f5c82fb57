/*
 * Animates one floating text from its age: Start records the resting height and each widget's
 * alpha, and Update derives position, fade and scale from those until the life runs out. Nothing
 * is accumulated except the age, so an uneven frame rate does not make the motion drift.
 */
#include "screens/ScoreEffect_item.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScoreEffect.h"

void ScoreEffect_item::Start() {
  if (engine::RectTransform* rect = cache_recttransform()) startY_ = rect->anchoredPosition.y;
  for (engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>()) {
    // The authored alpha is kept as a factor; without it a half-transparent backing would fade in
    // to fully opaque.
    graphics_.emplace_back(graphic, graphic->color.a);
  }
}

void ScoreEffect_item::Update() {
  age_ += static_cast<float>(engine::Time::unscaledDeltaTime());
  const float t = std::clamp(age_ / lifeTime, 0.0f, 1.0f);
  if (followsNoticeSpot) {
    // Placed anew each frame, so the notice moves and resizes when another screen's spot takes
    // over; it does not rise.
    if (const ScoreEffect* effect = ScoreEffect::Instance()) effect->PlaceNotice(*this);
  } else if (engine::RectTransform* rect = cache_recttransform()) {
    rect->anchoredPosition.y = startY_ - rise * t;
  }
  // A quick fade in (and pop), then a fade out over the last part of the life.
  const float in = std::min(1.0f, age_ / 0.12f);
  const float fadeFrom = 1 - fadeOutShare;
  // With a share of 0.4 the fade starts at t = 0.6, so at t = 0.8 alpha is 1 - 0.2 / 0.4 = 0.5.
  const float alpha = t < fadeFrom ? in : std::max(0.0f, 1 - (t - fadeFrom) / fadeOutShare);
  for (auto& [graphic, full] : graphics_) {
    if (engine::Graphic* g = graphic.Get()) g->color.a = full * alpha;
  }
  if (popFrom != 1) {
    // Eases out: half-way through the fade in, the pop has already covered 0.75 of its range.
    const float eased = 1 - (1 - in) * (1 - in);
    const float scale = popFrom + (1 - popFrom) * eased;
    GetTransform().SetLocalScale({scale, scale, 1});
  }
  if (age_ >= lifeTime) GetWorld().Destroy(GetGameObject());
}
