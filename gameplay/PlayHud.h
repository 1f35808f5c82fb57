#pragma once
// The score and lives of the run drawn as plain text on the canvas, so a run can be played
// and watched before the play screen takes this over.
#include "engine/scene/Component.h"
#include "framework/MySingletonMono.h"

class PlayHud : public MySingletonMono<PlayHud> {
 public:
  unsigned score = 0;
  int life = 5;
  bool visible = true;

  void DisplayScore(unsigned value) { score = value; }
  void SetLife(int value) { life = value; }
  void PulseScore() { pulse_ = 1; }
  void FlashWarning() { warning_ = 1; }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  float pulse_ = 0;
  float warning_ = 0;
};
