#pragma once
// The shooter at the left of the court: walks back and forth between x -2.5 and -0.9,
// brakes to a stop at each throw and speeds up again; his position decides how hard the
// spawner throws. The throw animation swaps his pose for a moment.
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "framework/MonoObjectGame.h"
#include "gameplay/WorldSprite.h"

class BallCreatorControl;

class HumanControl : public MonoObjectGame {
 public:
  static constexpr float kLeft = -2.5f;
  static constexpr float kRight = -0.9f;
  static constexpr float kThrowPause = 0.25f;

  HumanControl() = default;
  HumanControl(const HumanControl&) = default;

  // The animator: the figure's sprite and its two poses.
  engine::Ref<WorldSprite> animator;
  std::string poseIdle = "art/court/shooter.svg";
  std::string poseThrow = "art/court/shooter_throw.svg";
  float XX = -1.45f;
  engine::Vec3 pos{-1.45f, 0, 0};
  float speed = 1;
  float dir = 1;
  float speedCur = 0;
  float timeWait = 0;
  engine::Ref<BallCreatorControl> spawner;  // set by the court's builder: the run's speed

  // One frame of walking, `dt` seconds long, at the run speed `speedGame`.
  void Walk(float dt, float speedGame);
  void UpdateGame() override;
  void Shot();
  void Anim_Shoot();

 protected:
  void Awake() override;
  void Update() override;

 private:
  [[nodiscard]] float SpeedGame() const;
  float throwLeft_ = 0;  // seconds of the throw pose left
  float animSpeed_ = 1;
};
