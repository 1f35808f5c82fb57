/*
 * Switches the emission of a group of emitters off and on again, and sets the draw order of
 * everything below the object. Record remembers each emitter's rate, which PlayEmission later
 * restores, so it has to run before StopEmission sets the rates to 0.
 */
#include "framework/widgets/ParticleControl.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace {

void SetRate(engine::ParticleEmitter& emitter, float rate) {
  engine::ParticleSettings settings = emitter.Settings();
  settings.rateOverTime = rate;
  emitter.SetSettings(settings);
}

}  // namespace

void ParticleControl::Awake() {
  // A list filled beforehand is kept; the children are gathered only when it is empty.
  if (particles.empty()) {
    for (auto* emitter : GetGameObject().GetComponentsInChildren<engine::ParticleEmitter>(true))
      particles.emplace_back(emitter);
  }
  Record();
}

void ParticleControl::Record() {
  dic.clear();
  for (const auto& emitter : particles) {
    if (emitter) dic[emitter.Get()] = emitter->Settings().rateOverTime;
  }
}

// Searches the children on each call, so it also reaches emitters outside the particles list. The
// layer name goes to sprites alone; texts and emitters take just the order.
void ParticleControl::Set(const std::string& name, int order) {
  for (auto* sprite : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    sprite->sortingLayerName = name;
    sprite->sortingOrder = order;
  }
  for (auto* text : GetGameObject().GetComponentsInChildren<engine::TextMesh>(true)) text->sortingOrder = order;
  for (auto* emitter : GetGameObject().GetComponentsInChildren<engine::ParticleEmitter>(true)) {
    engine::ParticleSettings settings = emitter->Settings();
    settings.layer.order = order;
    emitter->SetSettings(settings);
  }
}

void ParticleControl::StopEmission() {
  for (const auto& emitter : particles) {
    if (emitter) SetRate(*emitter, 0);
  }
}

void ParticleControl::PlayEmission() {
  for (const auto& emitter : particles) {
    if (!emitter) continue;
    if (const auto it = dic.find(emitter.Get()); it != dic.end()) SetRate(*emitter, it->second);
  }
}

void ParticleControl::OnCloned(const engine::CloneMap& map) {
  for (auto& emitter : particles) emitter = map.Map(emitter);
  // The copied keys still point at the original's emitters, so the rates are recorded again, after
  // the list has been remapped.
  Record();
}
