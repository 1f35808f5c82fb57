#pragma once
// A widget that reacts to a press (Button, Toggle). UiInput finds the nearest one above the
// widget under the pointer: it shows the pressed look while the pointer is held over it and
// gets Click when the pointer is released over it after going down on it. Keyboard and pad
// focus land on the focusable ones (FocusManager), and Enter, Space or a pad's A click them.
namespace engine {

class UiPressable {
 public:
  virtual ~UiPressable() = default;
  // Whether it takes presses now (enabled, active, interactable).
  [[nodiscard]] virtual bool IsInteractable() const = 0;
  // Whether keyboard and pad focus may land on it now.
  [[nodiscard]] virtual bool Focusable() const { return IsInteractable(); }
  virtual void SetPressed(bool pressed) = 0;
  virtual void Click() = 0;
};

}  // namespace engine
