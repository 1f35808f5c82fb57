#include "screens/FadeScreen.h"

void FadeScreen::Show() {
  if (FadeScreen* fade = Instance(); fade && fade->twA) fade->twA->PlayForward();
}

void FadeScreen::Hide() {
  if (FadeScreen* fade = Instance(); fade && fade->twA) fade->twA->PlayReverse();
}
