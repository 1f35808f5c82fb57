/*
 * Restarts the wall's tween on each hit, even one still playing.
 */
#include "gameplay/TriggerAnimSide.h"

void TriggerAnimSide::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  // Noted before the tween check, so it is recorded without a tween too.
  lastClip = clip;
  if (!anim) return;
  anim->ResetToBeginning();
  anim->PlayForward();
}
