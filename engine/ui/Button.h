#pragma once
// A clickable widget. Its target graphic (by default a Graphic on its own object) shows the
// normal, pressed or disabled look: a tint laid over the graphic's own colour (so alpha and
// colour tweens keep working), and, on a UiImage, an optional picture per state.
//
//   auto& button = object.AddComponent<engine::Button>();
//   button.AddListener([] { StartGame(); });
//
// A click runs the onClick listeners in order, then the scene's click sound (a ClickSound in
// its services; a button with playClickSound false stays silent). A button that is
// not interactable ignores presses but still blocks the pointer from what lies below it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PictureSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPressable.h"

namespace engine {

class Button : public Component, public UiPressable, public PictureSource {
 public:
  Ref<Graphic> targetGraphic;
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Pictures for a UiImage target; empty keeps its own.
  std::string pressedSprite;
  std::string disabledSprite;
  bool playClickSound = true;
  // False keeps keyboard and pad focus off it (a control a key already does).
  bool focusable = true;
  // Focus may rest on it while it is not interactable (a picked item shown as such); a
  // press there does nothing.
  bool focusWhenDisabled = false;
  std::vector<std::function<void()>> onClick;

  Button() = default;
  Button(const Button&) = default;

  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  void RemoveAllListeners() { onClick.clear(); }

  void SetInteractable(bool value);
  [[nodiscard]] bool IsInteractable() const override { return interactable && IsActiveAndEnabled(); }
  [[nodiscard]] bool Focusable() const override {
    return focusable && IsActiveAndEnabled() && (interactable || focusWhenDisabled);
  }
  [[nodiscard]] bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed) override;
  // Runs the listeners and the click sound (also for code that clicks on the player's behalf).
  void Click() override;
  // The pressed and disabled pictures, drawn where the target image is.
  void ListPictures(std::vector<PictureUse>& out) const override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyLook(); }
  void OnDisable() override;
  void LateUpdate() override { ApplyLook(); }
  void OnCloned(const CloneMap& map) override;

 private:
  void ApplyLook();

  bool pressed_ = false;
};

}  // namespace engine
