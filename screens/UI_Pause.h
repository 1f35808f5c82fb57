#pragma once
// The pause panel over the play screen. It is opened by the play screen's pause button (or
// when the window loses focus), which stops game time; "resume" restores the time scale that
// was in force, after a countdown of 3, 2, 1 over the still court when the player's setting
// asks for one (real seconds: game time stands still meanwhile); "home" fades out and reloads
// the start scene; the gear opens the settings panel over it. Pausing again during the
// countdown brings the panel back. Once home is chosen the panel takes no more presses: a
// resume would switch off the panel that runs the way home.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

class UI_Settings;

class UI_Pause : public engine::Component {
 public:
  static constexpr int kCountdownFrom = 3;
  static constexpr float kCountdownDim = 0.35f;

  engine::Ref<engine::GameObject> dialog;  // the panel's buttons, hidden during the countdown
  engine::Ref<engine::Label> txt_countdown;
  engine::Ref<engine::UiImage> img_dim;  // darkens the court; lighter while counting down
  engine::Ref<UI_Settings> ui_Settings;

  UI_Pause() = default;
  UI_Pause(const UI_Pause&) = default;

  void OnClick_NO();
  void OnClick_YES();
  void OnClick_Settings();
  // Shows the panel's buttons (again), ending a countdown.
  void ShowPanel();
  [[nodiscard]] bool CountingDown() const { return countingDown_; }

 protected:
  void Update() override;

 private:
  engine::Routine GoHome();
  engine::Routine CountDown();
  void Resume();

  engine::RoutineHandle countdown_;
  bool countingDown_ = false;
  double countStart_ = 0;  // unscaled time the countdown began
  float panelDim_ = 0.78f;
  bool leaving_ = false;
};
