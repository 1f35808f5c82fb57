/*
 * Keeps isOn, the check graphic and the listeners in step, on top of what Button does when it
 * wakes, is cloned or is clicked.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/CloneMap.h"

namespace engine {

void Toggle::Awake() {
  Button::Awake();
  ShowCheck();
}

void Toggle::OnCloned(const CloneMap& map) {
  Button::OnCloned(map);
  checkGraphic = map.Map(checkGraphic);
}

void Toggle::SetIsOn(bool value, bool notify) {
  if (value == isOn) return;
  isOn = value;
  ShowCheck();
  if (!notify) return;
  // Loops over a copy, so a listener may add or remove listeners while it runs.
  const auto listeners = onValueChanged;
  for (const auto& listener : listeners) {
    if (listener) listener(isOn);
  }
}

void Toggle::Click() {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
  Button::Click();
}

void Toggle::ShowCheck() {
  if (Graphic* check = checkGraphic.Get()) check->SetEnabled(isOn);
}

}  // namespace engine
