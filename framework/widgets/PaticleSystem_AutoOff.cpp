/*
 * Polls the effect each frame; with no effect linked, the object is left as it is.
 */
#include "framework/widgets/PaticleSystem_AutoOff.h"

#include "engine/scene/CloneMap.h"

void PaticleSystem_AutoOff::Update() {
  if (particle && !particle->IsAlive()) GetGameObject().SetActive(false);
}

void PaticleSystem_AutoOff::OnCloned(const engine::CloneMap& map) { particle = map.Map(particle); }
