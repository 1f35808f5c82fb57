#pragma once
// One floating text of ScoreEffect: it pops in, rises, fades and removes itself. It moves on
// unscaled time, so a notice shown while the game is paused still goes away.
#include "engine/scene/CloneMap.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "framework/MonoObjectGame.h"

class ScoreEffect_item : public MonoObjectGame {
 public:
  engine::Ref<engine::Label> txt;
  float lifeTime = 1.4f;   // seconds on screen
  float rise = 120;        // reference pixels it rises over its life

  ScoreEffect_item() = default;
  ScoreEffect_item(const ScoreEffect_item&) = default;

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override { txt = map.Map(txt); }

 private:
  float age_ = 0;
  float startY_ = 0;
};
