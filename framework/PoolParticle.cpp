/*
 * Runs one pooled effect: activating the object registers it with the EffectManager, UpdateGame
 * pushes it back into the pool once no particles live, and disabling or destroying it unregisters
 * it.
 */
#include "framework/PoolParticle.h"

#include "engine/scene/CloneMap.h"
#include "framework/EffectManager.h"

void PoolParticle::Play() {
  GetGameObject().SetActive(true);
  if (particle) particle->Play(true);
}

void PoolParticle::Stop() {
  // The object stays active here; UpdateGame returns it after the last particles have died.
  if (particle) particle->Stop(true);
}

void PoolParticle::UpdateGame() {
  if (!particle || !particle->IsAlive()) EffectManager::PushIntoPool(*this);
}

void PoolParticle::OnEnable() {
  if (EffectManager* manager = EffectManager::Instance()) manager->RegisterForUpdating(*this);
}

void PoolParticle::OnDisable() {
  if (EffectManager* manager = EffectManager::Instance()) manager->UnRegisterForUpdating(*this);
}

void PoolParticle::OnDestroy() {
  if (EffectManager* manager = EffectManager::Instance()) manager->UnRegisterForUpdating(*this);
}

void PoolParticle::Update() {
  if (followTarget) GetTransform().SetPosition(followTarget->GetTransform().Position());
}

void PoolParticle::OnCloned(const engine::CloneMap& map) {
  // Points the copy at its own emitter instead of the template's.
  particle = map.Map(particle);
  followTarget = map.Map(followTarget);
}
