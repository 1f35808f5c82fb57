/*
 * Slides the basket toward a target x and turns ball contacts into points, lost lives and the end
 * of a run. Both contact callbacks go through JudgeableBall, then either to Score or to SubLife
 * with ResetPerfectCount, and finish with the ball's Die. They share life, the streak and isDie;
 * while isDie is set, neither movement nor judging happens. Init starts a run from zero, while
 * Revive continues one after the last life.
 */
#include "gameplay/BasketControl.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/GameObject.h"
#include "framework/EffectManager.h"
#include "game/AnalyticsHooks.h"
#include "game/ClassRevive.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "gameplay/BackgroundManager.h"
#include "gameplay/BallControl.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/CatchPoints.h"
#include "gameplay/DeviceBuzz.h"
#include "engine/scene/World.h"
#include "gameplay/MusicChannel.h"
#include "gameplay/PerfectControl.h"
#include "gameplay/PlayDisplay.h"
#include "gameplay/ScoreRules.h"
#include "gameplay/SlideInputControl.h"

namespace {

// Rewinds before playing, so a catch that comes while the tween still runs starts it afresh. An
// unset tween is skipped.
void Restart(engine::Tweener* tween) {
  if (!tween) return;
  tween->ResetToBeginning();
  tween->PlayForward();
}

}  // namespace

PlayDisplay* BasketControl::Display() const { return GetWorld().Services().Find<PlayDisplay>(); }

void BasketControl::Init() {
  isDie = false;
  life = kLives;
  ballCount = 0;
  scoreCur = 0;
  perfectCount = 0;
  perfectTotal = 0;
  lifeLost = 0;
  valueX_deltaCur = 0;
  if (PlayDisplay* display = Display()) {
    display->DisplayScore(0);
    display->SetLife(life);
  }
  // The target starts where the basket stands, so it stays put until the slide input moves it.
  to = GetTransform().Position().x;
  if (perpectControl) {
    perpectControl->Reset();
    perpectControl->Hide();
  }
}

void BasketControl::UpdateGame() {
  if (isDie) return;
  engine::Transform& transform = GetTransform();
  engine::Vec3 position = transform.Position();
  const SlideInputControl* slide = SlideInputControl::Instance();
  const bool down = slide && slide->isDown;
  if (down) {
    // A stick of -1 maps to left and 1 to right; with -0.5 and 2.4, a centred stick gives 0.95.
    if (const std::optional<float> stick = slide->StickTarget()) {
      // A pad's stick points at the place across the court, as a finger would drag there.
      to = left + (*stick + 1) / 2 * (right - left);
      // Keeps the drag reference current, so a drag that follows the stick counts only its new
      // movement.
      valueX_deltaCur = slide->valueX_delta;
    } else if (slide->valueX_delta != valueX_deltaCur) {
      // Adds just the change since the last frame: 60 units move the target by 0.5. The target is
      // clamped, not the slide value, so a finger dragged past the end takes effect as soon as it
      // turns back.
      to = std::clamp(to + (slide->valueX_delta - valueX_deltaCur) / kSlideUnitsPerWorldUnit, left, right);
      valueX_deltaCur = slide->valueX_delta;
    }
  } else {
    // On release the basket stops where it is, and the next press counts its slide from 0.
    to = position.x;
    valueX_deltaCur = 0;
  }
  if (position.x != to) {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const float gap = std::fabs(to - position.x);
    // Speed grows with the gap, and the constant 1.5 lets the basket arrive instead of creeping
    // ever nearer. A gap of 0.1 at dt 0.01 gives a step of 0.065; from dt 0.02 up, one frame
    // closes the gap.
    const float step = (gap * 50 + 1.5f) * dt;
    // Landing on the target itself keeps a long frame from overshooting and swinging back.
    position.x = step >= gap ? to : position.x + (to > position.x ? step : -step);
    transform.SetPosition(position);
  }
}

// The streak is raised before the points are worked out, so PerfectPoints counts this catch too. A
// result of 0 leaves the score, the ball count and the effects alone, but the streak has already
// ended.
unsigned BasketControl::Score(float distance, const BallControl& ball, engine::Vec3 effectAt, bool starEffectAtBall) {
  unsigned points = 0;
  if (ScoreRules::IsPerfect(distance)) {
    ++perfectCount;
    ++perfectTotal;
    points = ScoreRules::PerfectPoints(perfectCount);
    // Called again on each perfect past the threshold, not just on the one that reaches it.
    if (perfectCount >= ScoreRules::kFireStreak) {
      if (spawner) spawner->BallFire();
    }
    if (perpectControl) perpectControl->SetPerfect(static_cast<int>(perfectCount));
  } else {
    ResetPerfectCount();
    if (perpectControl) perpectControl->Hide();
    points = static_cast<unsigned>(ScoreRules::PointsOutsideBand(distance));
  }
  if (points == 0) return 0;
  ++ballCount;
  scoreCur += points;
  if (PlayDisplay* display = Display()) display->DisplayScore(scoreCur);
  const engine::Vec3 ballAt = ball.GetTransform().Position();
  if (ball.isStar) {
    EffectManager::Create("StarEffect", starEffectAtBall ? ballAt : effectAt, {}, nullptr, nullptr);
    DeviceBuzz::Play();
    ++GameData::StarBonusEarned;
  } else {
    EffectManager::Create("JumpEffect", effectAt, {}, nullptr, nullptr);
  }
  // The reward a player sees: a stronger burst on a perfect, the points rising from the rim.
  const bool perfect = ScoreRules::IsPerfect(distance);
  if (perfect) EffectManager::Create("PerfectEffect", effectAt, {}, nullptr, nullptr);
  if (catchPoints) {
    const engine::Vec3 rim = GetTransform().Position();
    catchPoints->Show(points, perfect, perfect && perfectCount >= ScoreRules::kFireStreak,
                      {rim.x, rim.y + kRewardAbove});
  }
  return points;
}

// A ball can touch several parts of the basket; once its isDie is set, later contacts give null
// and can neither score nor cost a life again.
BallControl* BasketControl::JudgeableBall(engine::GameObject* object) const {
  if (isDie || !object || !object->CompareTag(BallControl::kTag)) return nullptr;
  auto* ball = object->GetComponent<BallControl>();
  return ball && !ball->isDie ? ball : nullptr;
}

void BasketControl::OnTriggerEnter2D(const engine::Collider2D& other) {
  BallControl* ball = JudgeableBall(&other.GetGameObject());
  if (!ball) return;
  const engine::Vec3 at = ball->GetTransform().Position();
  // A world height, not one relative to the basket: a ball whose centre is at or below 0.2 on
  // entry counts as a miss.
  if (at.y > 0.2f) {
    const float d = std::fabs(at.x - GetTransform().Position().x);
    Score(d, *ball, at - engine::Vec3{0, 0.25f, 0}, false);
    Restart(twS.Get());
    Restart(twC.Get());
    Restart(anim_ball.Get());
    if (BackgroundManager* bg = BackgroundManager::Instance()) bg->TriggerEffect();
    Restart(twS_txt_score.Get());
    if (PlayDisplay* display = Display()) display->PulseScore();
    if (BackgroundManager* bg = BackgroundManager::Instance()) bg->NextColor();
  } else {
    SubLife();
    ResetPerfectCount();
  }
  // Comes last, because Score still reads the ball's position and star flag.
  ball->Die();
}

void BasketControl::OnCollisionEnter2D(const engine::Collision2D& collision) {
  BallControl* ball = JudgeableBall(collision.gameObject);
  if (!ball) return;
  const engine::Vec3 at = ball->GetTransform().Position();
  const float centre = GetTransform().Position().x;
  const float d = std::fabs(at.x - centre);
  engine::Rigidbody2D* body = ball->cache_rigidbody2d();
  // A ball 0.4 from the centre at height 0.9 is a catch off the rim; the same ball at height 0.3
  // costs a life.
  if (d < 0.66f && at.y > 0.5f) {
    Score(d, *ball, at - engine::Vec3{0, 0.25f, 0}, true);
    Restart(twC.Get());
    Restart(twS_txt_score.Get());
    if (PlayDisplay* display = Display()) display->PulseScore();
    if (BackgroundManager* bg = BackgroundManager::Instance()) bg->TriggerEffect();
    if (body) {
      const engine::Vec2 v = body->Velocity();
      // Sends the ball inward and down: right of the centre it gets x -4, and a y of -3 becomes
      // -8.
      body->SetVelocity({at.x > centre ? -4.0f : 4.0f, v.y - 5});
    }
    if (BackgroundManager* bg = BackgroundManager::Instance()) bg->NextColor();
  } else {
    SubLife();
    ResetPerfectCount();
    if (body) {
      engine::Vec2 v = body->Velocity();
      if (at.x > centre) {
        // Pushes a missed ball outward unless it already leaves at 2.5 or more: on the right, 1
        // becomes 3.5 and -1 becomes 1.5.
        if (v.x < 2.5f) v.x += 2.5f;
      } else if (v.x > -2.5f) {
        v.x -= 2.5f;
      }
      v.y += 2.5f;
      body->SetVelocity(v);
    }
  }
  ball->Die();
}

// The streak and the fire end together, so no flames outlast the count that lit them.
void BasketControl::ResetPerfectCount() {
  perfectCount = 0;
  if (spawner) spawner->BallFireOff();
}

void BasketControl::SubLife() {
  // Further misses after the last life must not take life below 0 or end the run twice.
  if (isDie) return;
  --life;
  ++lifeLost;
  DeviceBuzz::Play();
  if (PlayDisplay* display = Display()) display->FlashWarning();
  if (life <= 0) {
    life = 0;
    isDie = true;
    if (spawner) spawner->Music().Pause(1);
    if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) {
      analytics->Song_fail(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex,
                           GameData::GetUnlockType(GameData::curSongIndex), spawner ? spawner->GetProgresstion() : 0,
                           static_cast<int>(scoreCur), spawner ? spawner->getTimePlay() : 0);
    }
    // The first death stores the spawner's position before the switch to Revive, so the checkpoint
    // is ready when that state begins. With isReviveYet set, the run goes straight to End.
    if (!GameData::isReviveYet) {
      engine::Time::SetTimeScale(1);
      ClassRevive checkpoint;
      if (spawner) checkpoint.beatIndex = spawner->indexCur;
      GameData::revive = checkpoint;
      if (game) game->SwichState(GameControl::GameState::Revive);
    } else {
      if (game) game->SwichState(GameControl::GameState::End);
    }
  }
  if (PlayDisplay* display = Display()) display->SetLife(life);
}

// Unlike Init, keeps the score, the ball count and the run totals. Clearing isDie lets the basket
// move and judge again.
void BasketControl::Revive() {
  life = kLives;
  if (PlayDisplay* display = Display()) display->SetLife(life);
  isDie = false;
}
