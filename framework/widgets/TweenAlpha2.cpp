/*
 * Reads and writes one alpha through whichever target the object has. Begin takes the current
 * alpha as the start, then plays or goes straight to the end, and the tweener's steps come back
 * through Apply into value(alpha). Getter and setter test the targets in the same order, so a
 * tween starts from the alpha of the target it will write.
 */
#include "framework/widgets/TweenAlpha2.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/tween/ColorTarget.h"
#include "engine/ui/Graphic.h"

namespace {

constexpr const char* kKeepAlpha = "LeFade";

void SetAlpha(engine::ColorTarget& target, float alpha) { target.SetColor(target.GetColor().WithAlpha(alpha)); }

}  // namespace

void TweenAlpha2::Cache() const {
  if (mCached) return;
  // Set before the lookup, so an object with neither widget nor sprite is not searched on every
  // call.
  mCached = true;
  widget_ = GetGameObject().GetComponent<engine::Graphic>();
  // A sprite linked beforehand is kept.
  if (!spriteRenderer) spriteRenderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
}

float TweenAlpha2::value() const {
  Cache();
  if (const engine::Graphic* widget = widget_.Get()) return widget->GetColor().a;
  if (const engine::SpriteRenderer* sprite = spriteRenderer.Get()) return sprite->color.a;
  if (const auto* material = dynamic_cast<const engine::ColorTarget*>(mMat.Get())) return material->GetColor().a;
  return 1;
}

void TweenAlpha2::value(float alpha) {
  Cache();
  engine::GameObject& self = GetGameObject();
  if (engine::Graphic* widget = widget_.Get()) {
    // The object's own widget is set whatever its name; the name test guards the loops alone.
    SetAlpha(*widget, alpha);
    for (auto* graphic : self.GetComponentsInChildren<engine::Graphic>(FindInActive)) {
      if (graphic->GetGameObject().Name() != kKeepAlpha) SetAlpha(*graphic, alpha);
    }
    for (auto* sprite : self.GetComponentsInChildren<engine::SpriteRenderer>(FindInActive)) {
      if (sprite->GetGameObject().Name() != kKeepAlpha) SetAlpha(*sprite, alpha);
    }
  } else if (engine::SpriteRenderer* own = spriteRenderer.Get()) {
    SetAlpha(*own, alpha);
    for (auto* sprite : self.GetComponentsInChildren<engine::SpriteRenderer>(FindInActive)) SetAlpha(*sprite, alpha);
  } else if (auto* material = dynamic_cast<engine::ColorTarget*>(mMat.Get())) {
    SetAlpha(*material, alpha);
  }
}

TweenAlpha2& TweenAlpha2::Begin(engine::GameObject& object, float duration, float alpha) {
  auto* tween = object.GetComponent<TweenAlpha2>();
  if (!tween) tween = &object.AddComponent<TweenAlpha2>();
  // Has to be read before the tween writes any alpha, or the fade would not start from what is
  // shown.
  tween->from = tween->value();
  tween->to = alpha;
  tween->duration = duration;
  tween->ResetToBeginning();
  if (duration <= 0) {
    tween->SetFraction(1);
  } else {
    tween->PlayForward();
  }
  return *tween;
}

void TweenAlpha2::OnCloned(const engine::CloneMap& map) {
  mMat = map.Map(mMat);
  spriteRenderer = map.Map(spriteRenderer);
  // Makes the clone look up its own widget on next use.
  mCached = false;
  widget_ = nullptr;
}
