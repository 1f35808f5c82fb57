#pragma once
// Switches its own object off once its particle effect has stopped and its particles are
// gone, so a one-shot effect placed in the scene tidies itself away.
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Ref.h"
#include "framework/MonoObjectGame.h"

class PaticleSystem_AutoOff : public MonoObjectGame {
 public:
  engine::Ref<engine::ParticleEmitter> particle;

  PaticleSystem_AutoOff() = default;
  PaticleSystem_AutoOff(const PaticleSystem_AutoOff&) = default;

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
};
