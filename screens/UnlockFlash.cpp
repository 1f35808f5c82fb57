/*
 * Restarts a pop tween and a fade tween together, skipping a missing one, and plays the unlock
 * sound.
 */
#include "screens/UnlockFlash.h"

#include "audio/SoundManager.h"
#include "engine/scene/CloneMap.h"

void UnlockFlash::Play() {
  for (engine::Tweener* tween : {static_cast<engine::Tweener*>(pop.Get()), static_cast<engine::Tweener*>(fade.Get())}) {
    if (!tween) continue;
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  SoundManager::Play_unlock();
}

// Points the copy at its own tweens instead of the source object's.
void UnlockFlash::OnCloned(const engine::CloneMap& map) {
  pop = map.Map(pop);
  fade = map.Map(fade);
}
