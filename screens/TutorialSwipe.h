#pragma once
// The movement of the tutorial hint: the hand swings right and back, on game time, while
// playing.
#include "engine/scene/Component.h"

class TutorialSwipe : public engine::Component {
 public:
  float distance = 220;  // reference pixels of the swing
  float period = 1.2f;   // seconds per swing

  TutorialSwipe() = default;
  TutorialSwipe(const TutorialSwipe&) = default;

  void Play();
  void Stop();
  [[nodiscard]] bool IsPlaying() const { return playing_; }

 protected:
  void Update() override;

 private:
  bool playing_ = false;
  bool haveStart_ = false;
  float startX_ = 0;
  float time_ = 0;
};
