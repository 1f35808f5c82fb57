/*
 * Copies the target's place every frame, and counts down to destroying its own object while there
 * is no target.
 */
#include "framework/widgets/Follow.h"

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/World.h"

void Follow::Update() {
  if (engine::GameObject* followed = target.Get(); followed && !followed->IsDestroying()) {
    GetTransform().SetPosition(followed->GetTransform().Position() + offset);
    if (FollowRotation) GetTransform().SetRotation(followed->GetTransform().Rotation());
    return;
  }
  if (isDestroy) return;
  // Also runs when no target was ever set; with the default of 0 the object goes on the first such
  // frame.
  TimeDestroy -= static_cast<float>(engine::Time::deltaTime());
  if (TimeDestroy <= 0 && !GetGameObject().IsDestroying()) GetWorld().Destroy(GetGameObject());
}

void Follow::OnCloned(const engine::CloneMap& map) { target = map.Map(target); }
