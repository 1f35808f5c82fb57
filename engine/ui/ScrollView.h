#pragma once
// A scrolling area: its `content` (a RectTransform, usually the child of the viewport) moves
// inside `viewport` (by default the scroll view's own rect), vertically and/or horizontally.
// It follows a drag (UiInput hands it drags that start on anything inside it), keeps
// gliding after release (inertia: the speed falls to decelerationRate of itself per second),
// stretches a little past its edges and springs back (elastic edges, `elasticity` seconds),
// scrolls `wheelStep` reference pixels per wheel notch, and draws a thin scroll bar per
// scrolling axis while the content is larger than the viewport. What lies below it is clipped
// to the viewport. Movement runs on unscaled time, so lists scroll while the game is paused.
//
// Normalized position: x 0 shows the left edge, 1 the right; y 1 shows the top, 0 the bottom.
#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPart.h"

namespace engine {

class Painter;

class ScrollView : public Component, public UiPart {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;
  float wheelStep = 60;
  bool clipContent = true;
  bool showScrollbars = true;
  Color scrollbarColor{1, 1, 1, 0.45f};
  float scrollbarWidth = 8;

  ScrollView() = default;
  ScrollView(const ScrollView&) = default;
  [[nodiscard]] UiRole Role() const override { return UiRole::Scroll; }

  [[nodiscard]] Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  [[nodiscard]] float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

  [[nodiscard]] Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  [[nodiscard]] bool Dragging() const { return dragging_; }

  // The viewport on the canvas.
  [[nodiscard]] CanvasRect ViewportRect() const;

  // Scrolls at once, as little as it takes, so that `rect` (canvas pixels, a part of the
  // content) shows inside the viewport with `margin` pixels to spare where the content
  // allows; the edges stay where a wheel would stop. Keyboard focus keeps itself in view so.
  void BringIntoView(const CanvasRect& rect, float margin = 36);

  // Pointer steps, in reference pixels (called by UiInput).
  void BeginDrag(Vec2 pointer);
  void Drag(Vec2 pointer);
  void EndDrag();
  void Scroll(Vec2 wheelDelta);

  void DrawScrollbars(Painter& painter, const DrawLayer& layer) const;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  struct Bounds {
    CanvasRect view;     // in the content parent's layout coordinates
    CanvasRect content;  // likewise
  };
  [[nodiscard]] bool Measure(Bounds& out) const;
  // How far the content must move (layout pixels) to sit within its bounds after `delta`.
  [[nodiscard]] Vec2 Offset(const Bounds& b, Vec2 delta) const;
  void MoveContent(Vec2 delta);

  Vec2 velocity_{};
  Vec2 springVelocity_{};
  Vec2 dragStartPointer_{};
  Vec2 dragStartPosition_{};
  Vec2 lastPosition_{};
  bool dragging_ = false;
  bool havePosition_ = false;
};

}  // namespace engine
