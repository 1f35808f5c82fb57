#pragma once
// One floating text of ScoreEffect: it pops in, rises, fades and removes itself. It moves on
// unscaled time, so a notice shown while the game is paused still goes away. Every widget of
// the item fades with it (a notice's backing with its text).
#include <vector>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/MonoObjectGame.h"

class ScoreEffect_item : public MonoObjectGame {
 public:
  engine::Ref<engine::Label> txt;
  float lifeTime = 1.4f;      // seconds on screen
  float rise = 120;           // reference pixels it rises over its life
  float fadeOutShare = 0.4f;  // the last share of the life it fades out over
  float popFrom = 1;          // the scale it pops in from (1: no pop)
  bool followsNoticeSpot = false;  // a notice: stays on the top open screen's notice spot
  float textWidth = 0;             // a notice: its text's width on one line

  ScoreEffect_item() = default;
  ScoreEffect_item(const ScoreEffect_item&) = default;

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override { txt = map.Map(txt); }

 private:
  float age_ = 0;
  float startY_ = 0;
  std::vector<std::pair<engine::Ref<engine::Graphic>, float>> graphics_;  // each with its own alpha
};
