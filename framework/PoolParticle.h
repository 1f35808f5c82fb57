#pragma once
// A pooled particle effect: one copy of an effect template, kept by the EffectManager and
// handed out by name. While active it is on the manager's watch list; once its particles
// are gone the manager puts it back into its queue.
#include <string>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/MonoObjectGame.h"

class PoolParticle : public MonoObjectGame {
 public:
  PoolParticle() = default;
  PoolParticle(const PoolParticle&) = default;

  engine::Ref<engine::ParticleEmitter> particle;
  std::string nameprefab;
  engine::Ref<engine::GameObject> followTarget;

  void Play();
  void Stop();
  void UpdateGame() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
};

// A design-time entry of the pool: a template and how many copies to make of it.
struct PoolInfo {
  engine::Ref<engine::GameObject> item;
  int poolCount = 0;
};
