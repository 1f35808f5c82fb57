#pragma once
// The pause panel over the play screen. It is opened by the play screen's pause button, which
// stops game time; "resume" restores the time scale that was in force, "home" fades out and
// reloads the start scene. Once home is chosen the panel takes no more presses: a resume
// would switch off the panel that runs the way home.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class UI_Pause : public engine::Component {
 public:
  UI_Pause() = default;
  UI_Pause(const UI_Pause&) = default;

  void OnClick_NO();
  void OnClick_YES();

 private:
  engine::Routine GoHome();

  bool leaving_ = false;
};
