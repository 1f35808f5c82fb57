/*
 * Runs one tween forward to cover the display and backward to uncover it; without an instance both
 * calls do nothing.
 */
#include "screens/FadeScreen.h"

void FadeScreen::Show() {
  FadeScreen* fade = Instance();
  if (!fade) return;
  if (fade->twA) fade->twA->PlayForward();
  if (fade->img_cover) fade->img_cover->raycastTarget = true;
}

void FadeScreen::Hide() {
  FadeScreen* fade = Instance();
  if (!fade) return;
  if (fade->twA) fade->twA->PlayReverse();
  if (fade->img_cover) fade->img_cover->raycastTarget = false;
}
