#pragma once
// A UI progress bar reached through `instance`: the bar's width is its width at creation
// times the ratio, eased there over 0.5 s; the full-bar picture shows only above 0.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiImage.h"

class MonsterProgressBar : public engine::Component {
 public:
  inline static engine::Ref<MonsterProgressBar> instance;
  engine::Ref<engine::UiImage> bar;
  engine::Ref<engine::UiImage> barfull;
  engine::Vec2 beginsize{};
  float curRatio = 1;

  MonsterProgressBar() = default;
  MonsterProgressBar(const MonsterProgressBar&) = default;

  // Eases to `ratio` (clamped to 0.001..1); a new call takes over from the running one.
  void Set(float ratio);
  void onUpdate(float value);

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::TweenId tween_ = 0;
};
