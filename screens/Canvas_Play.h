#pragma once
// The overlay of a run: the counting score, the lives, the picked ball, the pause button and
// the tutorial hint that waits for the first slide. A run also pauses when the window loses
// focus or is minimised (the player's "pause when unfocused" setting, on by default), as
// the pause button does, unless the revive offer or the result screen is up. Escape and a
// pad's Start pause the run and resume it; the pause button is for the pointer only (keys
// and pads slide the basket here, so focus never lands on it).
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "screens/MonoUIMenu.h"
#include "screens/TutorialSwipe.h"
#include "screens/UI_Pause.h"

class Canvas_Play : public MonoUIMenu {
 public:
  engine::Ref<TutorialSwipe> anim_tutorial;
  engine::Ref<engine::AlphaTween> twA_tutorial;  // its object is the hint
  engine::Ref<engine::Label> txt_score;
  engine::Ref<engine::Label> txt_life;
  engine::Ref<engine::UiImage> img_ball;
  engine::Ref<MonoObjectGame> perpectControl;  // the perfect-streak display; not used here
  engine::Ref<UI_Pause> ui_Pause;
  std::uint32_t scoreDisplay = 0;
  std::uint32_t scoreCur = 0;

  Canvas_Play() { UI_Type = UIType::Play; }
  Canvas_Play(const Canvas_Play&) = default;

  void Init() override;
  // "{0}x" with the lives, never below 0.
  void SetLife(int value);
  // Shows `value` and, on an open screen, counts the label toward it a tenth a frame.
  void DisplayScore(std::uint32_t value);
  void ShowTutorial();
  void HideTutorial();
  void DisableTutorial();
  void OnClick_Pause();
  // The pause without the button's click; with the panel already open it only ends a
  // resume countdown.
  void PauseRun();
  void OnClickReset();
  // Escape or Start: pauses a run, or resumes it from the pause panel; false when this
  // screen is not shown or another screen covers it.
  bool TogglePause();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  // True while a screen drawn above this one is open.
  [[nodiscard]] static bool CoveredByAnotherScreen();
  engine::Routine CountScore();
  int backHandler_ = 0;
};
