#pragma once
// The score and lives of the run drawn as plain text on the canvas, for a court without the
// play screen (a test court, a bench): it draws only while it is the scene's display.
#include "framework/MySingletonMono.h"
#include "gameplay/PlayDisplay.h"

class PlayHud : public MySingletonMono<PlayHud>, public PlayDisplay {
 public:
  PlayHud() = default;
  PlayHud(const PlayHud& other) : MySingletonMono<PlayHud>(other), PlayDisplay() {}

  unsigned score = 0;
  int life = 5;
  bool visible = true;

  void DisplayScore(unsigned value) override { score = value; }
  void SetLife(int value) override { life = value; }
  void PulseScore() override { pulse_ = 1; }
  void FlashWarning() override { warning_ = 1; }

 protected:
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  float pulse_ = 0;
  float warning_ = 0;
};
