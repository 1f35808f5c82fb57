#pragma once
// The basket the player slides left and right. It follows the slide input, judges every
// ball that reaches it (a clean catch through its trigger, a catch off its rim, or a miss
// against the rim or from below), keeps the score, the caught balls, the perfect streak and
// the lives, and offers the revive or ends the run when the last life goes.
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MonoObjectGame.h"

class BallControl;
class BallCreatorControl;
class CatchPoints;
class GameControl;
class PerfectControl;
class PlayDisplay;

class BasketControl : public MonoObjectGame, public engine::PhysicsCallbacks2D {
 public:
  static constexpr int kLives = 5;
  static constexpr float kSlideUnitsPerWorldUnit = 120;  // 1/120 world unit per reference pixel
  static constexpr float kRewardAbove = 0.55f;  // a catch's points rise from this far above the basket

  BasketControl() = default;
  BasketControl(const BasketControl&) = default;

  int life = kLives;
  bool isDie = false;
  float valueX_deltaCur = 0;
  float left = -0.5f;
  float right = 2.4f;
  float to = 0;
  int ballCount = 0;
  unsigned scoreCur = 0;
  unsigned perfectCount = 0;
  // Run totals for the run's report (not part of the score).
  int perfectTotal = 0;
  int lifeLost = 0;
  engine::Ref<PerfectControl> perpectControl;
  // Set by the court's builder: the spawner (fire on a streak, the song, the revive
  // checkpoint) and the game controller (the revive offer or the run's end).
  engine::Ref<BallCreatorControl> spawner;
  engine::Ref<GameControl> game;
  engine::Ref<CatchPoints> catchPoints;  // the points rising from the basket
  engine::Ref<engine::ScaleTween> anim_ball;  // the basket's catch bounce
  engine::Ref<engine::ScaleTween> twS;
  engine::Ref<engine::ScaleTween> twS_txt_score;
  engine::Ref<engine::ColorTween> twC;

  void Init() override;
  void UpdateGame() override;
  void FixedUpdateGame() override {}
  void SubLife();
  void ResetPerfectCount();
  void Revive();
  [[nodiscard]] unsigned GetScore() const { return scoreCur; }
  [[nodiscard]] int getBallCount() const { return ballCount; }

  // Scores a catch at `distance` from the centre; returns the points (0: not a catch).
  unsigned Score(float distance, const BallControl& ball, engine::Vec3 effectAt, bool starEffectAtBall);

  void OnTriggerEnter2D(const engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  // The live ball behind a contact, or null (not a ball, already judged, basket dead).
  [[nodiscard]] BallControl* JudgeableBall(engine::GameObject* object) const;

 private:
  // Where the run is shown (the scene's display service); nullptr when there is none.
  [[nodiscard]] PlayDisplay* Display() const;
};
