#pragma once
// A group of particle effects switched together: it can put every renderer below it on one
// drawing layer, and turn the effects' emission off and back on to the rates they were made
// with (particles already out live on).
#include <map>
#include <string>
#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ParticleControl : public engine::Component {
 public:
  // Empty at creation: every effect below the object (inactive ones too).
  std::vector<engine::Ref<engine::ParticleEmitter>> particles;
  std::map<const engine::ParticleEmitter*, float> dic;  // emission rate as made

  ParticleControl() = default;
  ParticleControl(const ParticleControl&) = default;

  // The drawing layer (`name` labels the sprites' layer) and order of every renderer below.
  void Set(const std::string& name, int order);
  void StopEmission();
  void PlayEmission();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Record();
};
