#pragma once
// The small loading animation of a wait (the cover between scenes, the splash, the waiting
// overlay): a ball that bounces on its shadow, squashing as it lands. On real time, so it
// moves whatever the game's time scale.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

class LoadingBounce : public engine::Component {
 public:
  static constexpr double kPeriod = 0.6;  // seconds from one landing to the next
  engine::Ref<engine::RectTransform> ball;
  float height = 60;  // reference pixels of the bounce

  LoadingBounce() = default;
  LoadingBounce(const LoadingBounce&) = default;

  // The ball's lift (0 on the ground, 1 at the top) and its squash (1 round) at `t` seconds.
  [[nodiscard]] static float LiftAt(double t);
  [[nodiscard]] static float SquashAt(double t);

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  float restY_ = 0;
};
