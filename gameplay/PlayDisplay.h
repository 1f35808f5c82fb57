#pragma once
// Where the basket shows the run: the score, the lives, a pulse on a catch and the flash when
// a life is lost. Found in the scene's services: the court offers its plain text display
// (PlayHud), and the game scene then provides the play screen, which takes its place;
// without either the calls go nowhere.
class PlayDisplay {
 public:
  virtual ~PlayDisplay() = default;
  virtual void DisplayScore(unsigned value) = 0;
  virtual void SetLife(int value) = 0;
  virtual void PulseScore() = 0;
  virtual void FlashWarning() = 0;
};
