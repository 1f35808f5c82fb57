/*
 * Manages a ball's effects and collider from launch to removal. Start turns the collider off and a
 * timer turns it on again. Die sets the flag that stops fire and trail from being lit again, then
 * starts the fade and ends the effects. A destroyed ball takes itself off its spawner's list.
 */
#include "gameplay/BallControl.h"

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/core/Time.h"
#include "framework/Development.h"
#include "game/GameData.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/ResourcesManager.h"

void BallControl::Init() {
  ResourcesManager* resources = ResourcesManager::Instance();
  if (!resources || !sprite_ball) return;
  const int pick = GameData::userData ? GameData::userData->indexBallPick : 0;
  sprite_ball->file = resources->BallSprite(pick);
}

void BallControl::Start() {
  time = engine::Time::unscaledTime();
  if (colliderr) colliderr->SetEnabled(false);
  Invoke("EnableCollider", kGraceSeconds, [this] { EnableCollider(); });
}

void BallControl::EnableCollider() {
  if (colliderr) colliderr->SetEnabled(true);
}

// Fire replaces the trail; the spawner's BallFireOff undoes both halves.
void BallControl::PlayParticleFire() {
  if (isDie) return;
  if (particle_fire) particle_fire->Play(true);
  if (trail) trail->SetEmitting(false);
}

void BallControl::StopPlayParticleFire() {
  if (particle_fire) particle_fire->Stop(true);
}

void BallControl::Trail_Play() {
  if (isDie) return;
  if (trail) trail->SetEmitting(true);
}

// An ordinary ball keeps its velocity, and its trail until twA's delay is over. A star stops dead
// and loses its effects at once.
void BallControl::Die() {
  Development::Log(engine::Concat("Ball lifetime: ", engine::Time::unscaledTime() - time));
  isDie = true;
  if (twA) twA->PlayForward();
  if (!isStar) {
    const double delay = twA ? twA->delay : 0;
    Invoke("OffTrail", delay, [this] { OffTrail(); });
    return;
  }
  if (twS) twS->PlayForward();
  if (engine::Rigidbody2D* body = cache_rigidbody2d()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  OffTrail();
}

void BallControl::OffTrail() {
  if (trail) trail->SetEmitting(false);
  if (particle_trail_dust) particle_trail_dust->Stop(true);
  StopPlayParticleFire();
}

void BallControl::OnDestroy() {
  if (spawner) spawner->RemoveBall(this);
}

// The copied references still point at the template's parts, so each is exchanged for the clone's
// own. The spawner is shared and stays as copied.
void BallControl::OnCloned(const engine::CloneMap& map) {
  particle_fire = map.Map(particle_fire);
  particle_trail_dust = map.Map(particle_trail_dust);
  trail = map.Map(trail);
  colliderr = map.Map(colliderr);
  twA = map.Map(twA);
  twS = map.Map(twS);
  sprite_ball = map.Map(sprite_ball);
}
