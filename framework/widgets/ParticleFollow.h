#pragma once
// Keeps an effect on a moving object: every frame it moves to the target's position.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class ParticleFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetFollow;

  ParticleFollow() = default;
  ParticleFollow(const ParticleFollow&) = default;

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
};
