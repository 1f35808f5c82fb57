#pragma once
// Base of the tween components placed on scene objects (a fade, a pop, a colour flash).
// A tween runs its elapsed fraction from 0 to 1 (forward) or 1 to 0 (backward) over
// `duration` seconds of game time after `delay`, eases it, and applies the eased value.
//
//   auto& fade = object.AddComponent<engine::AlphaTween>();
//   fade.from = 0; fade.to = 1; fade.duration = 0.3;
//   fade.PlayForward();             // fades in; PlayReverse() fades out again
//
// The tween only advances while its object is active; it stands still at time scale 0.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tweener : public Component {
 public:
  double duration = 1;
  double delay = 0;  // before each play that starts from rest
  Ease ease = Ease::Linear;
  std::function<void(float eased)> onUpdate;
  std::function<void()> onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start value (fraction 0) and stopped.
  void ResetToBeginning();
  // Jumps to a fraction (0..1) and applies it, without playing.
  void SetFraction(float fraction);

  [[nodiscard]] bool IsPlaying() const { return playing_; }
  [[nodiscard]] bool IsForward() const { return forward_; }
  [[nodiscard]] float Fraction() const { return fraction_; }

  // Called by the TweenRunner each frame while playing.
  void Step(double deltaTime);

 protected:
  Tweener() = default;
  Tweener(const Tweener&) = default;

  virtual void Apply(float eased) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Sample();
  void Register();
  void Unregister();

  float fraction_ = 0;
  double delayLeft_ = 0;
  bool forward_ = true;
  bool playing_ = false;
  bool registered_ = false;
};

}  // namespace engine
