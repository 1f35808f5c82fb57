#pragma once
// One basketball in flight. The spawner copies it from a template and gives its body a
// launch velocity; physics flies it. The ball itself only manages its look (skin, trail,
// fire during perfect streaks), a grace second without collisions after launch, and the
// fade-out once the basket or a zone has judged it (Die). A dead ball falls on until the
// court's pit destroys it.
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MonoObjectGame.h"
#include "gameplay/WorldSprite.h"

class BallCreatorControl;

class BallControl : public MonoObjectGame {
 public:
  static constexpr const char* kTag = "Ball";
  static constexpr double kGraceSeconds = 1.0;

  BallControl() = default;
  BallControl(const BallControl&) = default;

  engine::Ref<engine::ParticleEmitter> particle_fire;
  engine::Ref<engine::ParticleEmitter> particle_trail_dust;  // optional
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::CircleCollider2D> colliderr;
  engine::Ref<engine::AlphaTween> twA;
  engine::Ref<engine::ScaleTween> twS;  // the star ball's pop, on twA's object
  engine::Ref<WorldSprite> sprite_ball;
  engine::Ref<BallCreatorControl> spawner;  // set on the templates by the court's builder
  double time = 0;
  bool isDie = false;
  bool isStar = false;

  // Shows the ball skin the player picked.
  void Init() override;
  void PlayParticleFire();
  void StopPlayParticleFire();
  void Trail_Play();
  void Die();
  void OffTrail();
  void EnableCollider();
  void FixedUpdateGame() override {}

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;
};
