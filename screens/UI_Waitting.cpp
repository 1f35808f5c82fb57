/*
 * Controls the single waiting overlay through static calls that do nothing when no instance
 * exists. Callers only set the target in display; Update moves the bar toward it while the overlay
 * is active.
 */
#include "screens/UI_Waitting.h"

#include <algorithm>

#include "engine/core/Time.h"

void UI_Waitting::Show() {
  UI_Waitting* self = Instance();
  if (!self) return;
  if (self->container) self->container->SetActive(true);
  if (self->twA_BlackAlpha) self->twA_BlackAlpha->PlayForward();
  // Cancels the Disable that an earlier Hide has scheduled; otherwise it would close the overlay
  // just reopened.
  self->CancelInvoke("Disable");
}

void UI_Waitting::Hide() {
  UI_Waitting* self = Instance();
  if (!self) return;
  if (self->twA_BlackAlpha) self->twA_BlackAlpha->PlayReverse();
  self->Invoke("Disable", 0.25, [] { Disable(); });
}

void UI_Waitting::Disable() {
  if (UI_Waitting* self = Instance(); self && self->container) self->container->SetActive(false);
}

void UI_Waitting::Reset() {
  UI_Waitting* self = Instance();
  if (!self) return;
  // Target and bar are both zeroed, so a new load starts empty instead of gliding back from the
  // old progress.
  self->display = 0;
  if (self->img_barFill) self->img_barFill->fillAmount = 0;
}

void UI_Waitting::SetProgress(float ratio) {
  if (UI_Waitting* self = Instance()) self->display = ratio;
}

void UI_Waitting::Update() {
  if (!container || !container->ActiveInHierarchy() || !img_barFill) return;
  float& fill = img_barFill->fillAmount;
  if (fill == display) return;
  const auto step = static_cast<float>(engine::Time::deltaTime());
  // The min and max stop the bar exactly on the target: from 0.49 toward 0.5 with a step of 0.016
  // it lands on 0.5, which lets the equality test above end the motion.
  fill = fill < display ? std::min(display, fill + step) : std::max(display, fill - step);
}
