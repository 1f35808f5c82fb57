#pragma once
// Base of the widgets that draw (Label, UiImage): a colour that alpha and colour tweens drive
// (ColorTarget), a flag saying whether pointer raycasts can hit it, and the state tint a
// Button lays over it for its pressed and disabled looks. The object gets a RectTransform
// when the widget wakes if it has none.
//
// Raycasts ignore alpha: an invisible image still catches the pointer (an invisible hit
// area), so a full-screen cover that should let presses through sets raycastTarget false.
//
// Alpha: an AlphaTween on a panel sets the alpha of every widget below it (each keeps its own
// alpha as the ceiling), so fading a panel fades its children; there is no separate group
// alpha.
#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/scene/Component.h"
#include "engine/tween/ColorTarget.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiPart.h"

namespace engine {

class Painter;
class Window;

// What a widget needs to draw itself: where, on which layer and clip, with what.
struct UiDrawContext {
  Painter& painter;
  Window* window;    // for text measuring and image sizes; may be absent
  DrawLayer layer;   // canvas space, the canvas's layer and order, the clip in force
  UiFrame frame;     // the widget's rect and its mapping to the canvas
};

class Graphic : public Component, public ColorTarget, public UiPart {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  [[nodiscard]] Color GetColor() const override { return color; }
  void SetColor(Color value) override { color = value; }
  [[nodiscard]] UiRole Role() const override { return UiRole::Graphic; }

  // The colour it is drawn with: its colour times the state tint.
  [[nodiscard]] Color DrawnColor() const { return color * stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  [[nodiscard]] Color StateTint() const { return stateTint_; }

  // Called by its Canvas once per frame, in drawing order.
  virtual void Draw(const UiDrawContext& context) = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  void Awake() override;

 private:
  Color stateTint_{1, 1, 1, 1};
};

}  // namespace engine
