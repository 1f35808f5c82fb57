#pragma once
// The root of a UI tree, one per screen layer. Everything below it lays out in the 750 x 1334
// reference canvas (the window letterboxes and scales it) and is drawn in the Draw phase
// through the window's Painter, depth-first, so later siblings cover earlier ones. Canvases
// stack by `layer` and then `sortOrder`: the higher one is drawn on top and gets the pointer
// first. With no window (headless without a screenshot) nothing is drawn, input still works.
// The canvas with the keys draws the focus ring over its widgets (UiInput).
//
// The canvas object's own Transform is ignored; give children RectTransforms.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/UiPart.h"

namespace engine {

class Graphic;
class Painter;
class Window;

class Canvas : public Component, public UiPart {
 public:
  // Draw layers of the world stay below this one.
  static constexpr int kDefaultLayer = 1000;

  int layer = kDefaultLayer;
  int sortOrder = 0;

  Canvas() = default;
  // A copy registers its own draw step when it is enabled, and starts with no focus.
  Canvas(const Canvas& other) : Component(other), layer(other.layer), sortOrder(other.sortOrder) {}
  [[nodiscard]] UiRole Role() const override { return UiRole::Canvas; }

  // Submits this canvas's widgets to `painter` (the window's painter in the Draw phase).
  void Draw(Painter& painter, Window* window);
  // The topmost raycast target under `point` (reference pixels), or nullptr.
  [[nodiscard]] Graphic* Raycast(Vec2 point);

  // Keyboard and pad focus among this canvas's widgets.
  [[nodiscard]] FocusManager& Focus() { return focus_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int drawHook_ = 0;
  FocusManager focus_{*this};
};

}  // namespace engine
