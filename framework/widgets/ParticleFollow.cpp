/*
 * With no target the object stays where it is; a clone's target goes through the clone map.
 */
#include "framework/widgets/ParticleFollow.h"

#include "engine/scene/CloneMap.h"

void ParticleFollow::Update() {
  if (targetFollow) GetTransform().SetPosition(targetFollow->GetTransform().Position());
}

void ParticleFollow::OnCloned(const engine::CloneMap& map) { targetFollow = map.Map(targetFollow); }
