/*
 * Replays one alpha tween from its start; without a tween, Play does nothing.
 */
#include "screens/WarningUI.h"

void WarningUI::Play() {
  if (!twA) return;
  twA->ResetToBeginning();
  twA->PlayForward();
}
