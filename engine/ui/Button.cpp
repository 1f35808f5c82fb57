/*
 * Keeps a button's look in step with its state: the setters and lifecycle hooks change the flags,
 * then ApplyLook pushes the matching tint and picture to the target graphic. Late updates repeat
 * this, so public fields written directly take effect as well. A click goes through the same
 * interactable check as a press.
 */
#include "engine/ui/Button.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/ClickSound.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
  ApplyLook();
}

void Button::OnDisable() {
  pressed_ = false;
  ApplyLook();
}

// The copied reference still names the original's graphic; mapping it keeps the copy from tinting
// that one.
void Button::OnCloned(const CloneMap& map) { targetGraphic = map.Map(targetGraphic); }

void Button::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressed_ = false;
  ApplyLook();
}

void Button::SetPressed(bool pressed) {
  // A press on a button that cannot take it is stored as released.
  pressed_ = pressed && IsInteractable();
  ApplyLook();
}

void Button::Click() {
  if (!IsInteractable()) return;
  const auto listeners = onClick;  // a listener may change the list
  for (const auto& listener : listeners) {
    if (listener) listener();
  }
  if (!playClickSound) return;
  if (ClickSound* sound = GetWorld().Services().Find<ClickSound>()) sound->Play();
}

void Button::ListPictures(std::vector<PictureUse>& out) const {
  const auto* image = dynamic_cast<const UiImage*>(targetGraphic.Get());
  if (!image) return;
  for (const std::string* file : {&pressedSprite, &disabledSprite}) {
    if (!file->empty()) out.push_back(image->UseOf(*file));
  }
}

void Button::ApplyLook() {
  Graphic* target = targetGraphic.Get();
  if (!target) return;
  const bool disabled = !interactable;
  // Disabled wins over pressed. Only the `interactable` flag counts here, not whether the object
  // is active.
  target->SetStateTint(disabled ? disabledColor : pressed_ ? pressedColor : normalColor);
  if (auto* image = dynamic_cast<UiImage*>(target)) {
    image->SetOverrideSprite(disabled ? disabledSprite : pressed_ ? pressedSprite : std::string{});
  }
}

}  // namespace engine
