#pragma once
// The offer to continue a lost run for a rewarded video, with a ten-second countdown ring.
// The countdown eases out (it falls fast, then waits on 1); at its end, or on "no thanks",
// the run ends.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "screens/MonoUIMenu.h"

class UI_Revive : public MonoUIMenu {
 public:
  engine::Ref<engine::AlphaTween> twA_blackAlpha;
  engine::Ref<engine::AlphaTween> twA_nothank;  // its object is the decline control
  engine::Ref<engine::AlphaTween> twA_revive;   // its object is the revive group
  engine::Ref<engine::UiImage> img_circleBar;
  engine::Ref<engine::Label> txt_countdown;
  engine::Ref<engine::Button> btn_continue;

  static constexpr double kCountdownSeconds = 10;

  UI_Revive() { UI_Type = UIType::Revive; }
  UI_Revive(const UI_Revive&) = default;

  void Init() override { Play(); }
  void Play();
  void Refresh();
  void onUpdate(float value);
  void onComplete();
  void OnClick_NoThanks();
  void OnClick_Revive();
  void Ads_succeed();
  void Ads_failed();

  // The number shown for a countdown value (0 to 1): 10 at 0, 0 at 1.
  [[nodiscard]] static std::string CountdownText(float value);
  [[nodiscard]] bool CountdownRunning() const;

 protected:
  void OnDisable() override;

 private:
  engine::Routine Offer();
  void StopCountdown();
  engine::TweenId countdown_ = 0;
};
