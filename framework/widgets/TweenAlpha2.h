#pragma once
// An alpha tween whose value is the alpha of, in order of preference, the UI widget on its
// object, its sprite, or its colour target `mMat` (a material stand-in). Setting it on a UI
// widget also sets every UI widget and sprite below (objects named "LeFade" keep theirs);
// on a sprite, every sprite below. FindInActive includes inactive children.
//
//   TweenAlpha2::Begin(panel, 0.3f, 0);  // fades the panel out from its current alpha
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine {
class Graphic;
class SpriteRenderer;
}  // namespace engine

class TweenAlpha2 : public engine::Tweener {
 public:
  float from = 1;
  float to = 1;
  bool FindInActive = true;
  mutable bool mCached = false;
  engine::Ref<engine::Component> mMat;
  mutable engine::Ref<engine::SpriteRenderer> spriteRenderer;

  TweenAlpha2() = default;
  TweenAlpha2(const TweenAlpha2&) = default;

  [[nodiscard]] float value() const;
  void value(float alpha);

  // Starts a tween on `object` (adding one if needed) from its current alpha to `alpha`;
  // applied at once when `duration` is 0 or less.
  static TweenAlpha2& Begin(engine::GameObject& object, float duration, float alpha);

 protected:
  void Apply(float eased) override { value(engine::Lerp(from, to, eased)); }
  void OnCloned(const engine::CloneMap& map) override;

 private:
  // Finds the widget and sprite on first use (mCached) and keeps them.
  void Cache() const;
  mutable engine::Ref<engine::Graphic> widget_;
};
