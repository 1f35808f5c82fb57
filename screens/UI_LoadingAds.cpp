/*
 * Switches one shared overlay on and off through static calls, which do nothing while no instance
 * exists.
 */
#include "screens/UI_LoadingAds.h"

void UI_LoadingAds::Show() {
  UI_LoadingAds* self = Instance();
  if (!self) return;
  if (self->container) self->container->SetActive(true);
  if (self->twA_BlackAlpha) self->twA_BlackAlpha->PlayForward();
  self->CancelInvoke("Disable");
}

void UI_LoadingAds::Hide() {
  UI_LoadingAds* self = Instance();
  if (!self) return;
  if (self->twA_BlackAlpha) self->twA_BlackAlpha->PlayReverse();
  // The container must stay active for the reverse fade to be seen, so Disable runs later and
  // looks up the instance again.
  self->Invoke("Disable", 0.25, [] { Disable(); });
}

void UI_LoadingAds::Disable() {
  if (UI_LoadingAds* self = Instance(); self && self->container) self->container->SetActive(false);
}
