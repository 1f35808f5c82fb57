#pragma once
// The cue that something is the player's now (a song bought or unlocked by a video, a ball
// bought): a gold burst that pops and fades over the thing, with the unlock chime.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"

class UnlockFlash : public engine::Component {
 public:
  engine::Ref<engine::ScaleTween> pop;
  engine::Ref<engine::AlphaTween> fade;

  UnlockFlash() = default;
  UnlockFlash(const UnlockFlash&) = default;

  void Play();
  [[nodiscard]] bool IsPlaying() const { return fade && fade->IsPlaying(); }

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};
