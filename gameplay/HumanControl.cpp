/*
 * Walks the shooter to and fro between two limits and times his throw pose. Shot starts a pause
 * that Walk counts down while he brakes, and Update puts the idle pose back on its own timer.
 */
#include "gameplay/HumanControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "gameplay/BallCreatorControl.h"

namespace {

float MoveTowards(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

}  // namespace

float HumanControl::SpeedGame() const { return spawner ? spawner->speedGame : 1.0f; }

void HumanControl::Awake() {
  pos = GetTransform().Position();
  pos.x = XX;
}

void HumanControl::Walk(float dt, float speedGame) {
  if (timeWait > 0) {
    timeWait -= dt;
    speedCur = MoveTowards(speedCur, 0, 5 * dt);
  }
  // Not an else: the step that ends the pause brakes and then already speeds up again.
  if (timeWait <= 0) speedCur = MoveTowards(speedCur, speed, 2.5f * dt);
  XX += speedCur * dir * dt * speedGame;
  // Clamping to the limit before turning keeps an overshoot from flipping him again on the next
  // step.
  if (XX >= kRight) {
    XX = kRight;
    dir = -dir;
  } else if (XX <= kLeft) {
    XX = kLeft;
    dir = -dir;
  }
  pos.x = XX;
}

void HumanControl::UpdateGame() {
  Walk(static_cast<float>(engine::Time::deltaTime()), SpeedGame());
  GetTransform().SetPosition(pos);
}

void HumanControl::Shot() {
  timeWait = kThrowPause;
  Anim_Shoot();
}

void HumanControl::Anim_Shoot() {
  animSpeed_ = SpeedGame();
  throwLeft_ = 0.3f;
  if (animator) animator->file = poseThrow;
}

void HumanControl::Update() {
  if (throwLeft_ <= 0) return;
  // Runs at the game speed taken at the throw: at speed 2 the 0.3 lasts 0.15 s.
  throwLeft_ -= static_cast<float>(engine::Time::deltaTime()) * animSpeed_;
  if (throwLeft_ <= 0 && animator) animator->file = poseIdle;
  if (animator) animator->flipX = dir < 0;
}
