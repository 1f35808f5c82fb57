/*
 * Moves a content rect behind a viewport by changing its anchoredPosition. Measure brings both
 * rects into the space of the content's parent, and Offset tells how far the content is from a
 * permitted position; drag, wheel, glide, spring and BringIntoView all build on these two. A drag
 * runs BeginDrag, Drag, EndDrag, while LateUpdate records its speed and, once it ends, glides or
 * springs back. The wheel and the direct jumps clear both speeds, so no old glide carries on after
 * them.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Painter.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/SmoothDamp.h"

namespace engine {
namespace {

// Past an edge the content follows the finger less and less.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // Approaches viewSize but never reaches it: in a view of 400, an overshoot of 100 shows about
  // 48.
  const float magnitude = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
  return overStretch < 0 ? -magnitude : magnitude;
}

CanvasRect ToLocal(const UiFrame& frame, const CanvasRect& canvas) {
  const Vec2 a = frame.ToLocal({canvas.x, canvas.y});
  const Vec2 b = frame.ToLocal({canvas.x + canvas.width, canvas.y + canvas.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Along one axis: how far content [c, c + cs] must move to cover view [v, v + vs], or, when
// smaller, to sit at its start.
float AxisOffset(float c, float cs, float v, float vs) {
  if (cs <= vs) return v - c;
  if (c > v) return v - c;
  // Content 1000 long at -700 ends at 300; a view from 0 to 400 needs it moved by +100.
  if (c + cs < v + vs) return (v + vs) - (c + cs);
  return 0;
}

}  // namespace

void ScrollView::Awake() { RectTransform::Of(GetGameObject()); }

void ScrollView::OnCloned(const CloneMap& map) {
  content = map.Map(content);
  viewport = map.Map(viewport);
}

void ScrollView::OnDisable() {
  // A drag cut short by disabling must not still count as held later, as LateUpdate neither glides
  // nor springs while dragging_ is set.
  dragging_ = false;
  velocity_ = springVelocity_ = {};
}

CanvasRect ScrollView::ViewportRect() const {
  if (const RectTransform* view = viewport.Get()) return view->CanvasRectangle();
  return RectTransform::FrameOf(GetGameObject()).CanvasRectangle();
}

bool ScrollView::Measure(Bounds& out) const {
  RectTransform* c = content.Get();
  if (!c) return false;
  // The grid may resize the content, so it is rebuilt before the rects are read; measuring can
  // therefore change the layout.
  if (auto* grid = c->GetGameObject().GetComponent<GridLayout>(); grid && grid->IsActiveAndEnabled()) grid->Rebuild();
  const UiFrame parent = RectTransform::ParentFrameOf(c->GetGameObject());
  out.view = ToLocal(parent, ViewportRect());
  out.content = ToLocal(parent, c->CanvasRectangle());
  return true;
}

Vec2 ScrollView::Offset(const Bounds& b, Vec2 delta) const {
  Vec2 offset{};
  // An axis that does not scroll reports 0, so it never counts as overstretched.
  if (horizontal) offset.x = AxisOffset(b.content.x + delta.x, b.content.width, b.view.x, b.view.width);
  if (vertical) offset.y = AxisOffset(b.content.y + delta.y, b.content.height, b.view.y, b.view.height);
  return offset;
}

void ScrollView::MoveContent(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  c->anchoredPosition = c->anchoredPosition + delta;
}

void ScrollView::BeginDrag(Vec2 pointer) {
  if (!content) return;
  dragging_ = true;
  velocity_ = springVelocity_ = {};
  dragStartPointer_ = pointer;
  dragStartPosition_ = lastPosition_ = content->anchoredPosition;
  havePosition_ = true;
}

void ScrollView::Drag(Vec2 pointer) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  const UiFrame parent = RectTransform::ParentFrameOf(c->GetGameObject());
  // Measured from the start of the drag, not from the last position, so the rubber band's
  // shortening does not build up from call to call.
  Vec2 wanted = dragStartPosition_ + (parent.ToLocal(pointer) - parent.ToLocal(dragStartPointer_));
  if (!horizontal) wanted.x = c->anchoredPosition.x;
  if (!vertical) wanted.y = c->anchoredPosition.y;
  Bounds b;
  if (!Measure(b)) return;
  // Past an edge the content shows only a rubber band's share of the overshoot.
  const Vec2 offset = Offset(b, wanted - c->anchoredPosition);
  // offset leads back to the edge, and the rubber share is then let out again: 100 past the start
  // of a 400 view gives offset -100, and the content stays about 48 past.
  if (offset.x != 0) wanted.x += offset.x - RubberDelta(offset.x, b.view.width);
  if (offset.y != 0) wanted.y += offset.y - RubberDelta(offset.y, b.view.height);
  c->anchoredPosition = wanted;
}

void ScrollView::EndDrag() { dragging_ = false; }

void ScrollView::Scroll(Vec2 wheelDelta) {
  Vec2 step{-wheelDelta.x * wheelStep, wheelDelta.y * wheelStep};
  // A plain wheel scrolls a list that only goes sideways: towards the user is to the right.
  if (!vertical && horizontal && step.x == 0) step.x = step.y;
  MoveContent(step);
  Bounds b;
  if (!Measure(b)) return;
  MoveContent(Offset(b, {}));  // the wheel stops at the edges
  velocity_ = springVelocity_ = {};
}

void ScrollView::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const auto dt = static_cast<float>(Time::unscaledDeltaTime());
  if (dt <= 0) return;
  Bounds b;
  if (!Measure(b)) return;
  if (dragging_) {
    // The glide speed follows the drag, smoothed over about a tenth of a second.
    if (havePosition_) {
      const Vec2 moved = (c->anchoredPosition - lastPosition_) * (1 / dt);
      // Capped at 1 so a long frame takes the new speed outright: 0.02 s blends 0.2, but 0.2 s
      // would blend 2.
      const float blend = std::min(1.0f, dt * 10);
      velocity_ = {Lerp(velocity_.x, moved.x, blend), Lerp(velocity_.y, moved.y, blend)};
    }
  } else {
    const Vec2 offset = Offset(b, {});
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? position.x : position.y;
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      float& spring = axis == 0 ? springVelocity_.x : springVelocity_.y;
      const float off = axis == 0 ? offset.x : offset.y;
      if (std::abs(off) > 1e-3f) {  // float noise of the layout is no overshoot
        // Past an edge (stretched by a drag or a glide): spring back.
        const float target = p + off;
        p = SmoothDamp(p, target, spring, elasticity, dt);
        if (std::abs(p - target) < 0.5f) {
          p = target;
          spring = 0;
        }
        // Ends the glide, so it does not resume once the content is back at the edge.
        v = 0;
      } else {
        spring = 0;
        if (inertia) {
          // Raising to dt makes decelerationRate the share of speed left after one second at any
          // frame rate: at 0.25, two steps of 0.5 s halve it twice.
          v *= std::pow(decelerationRate, dt);
          if (std::abs(v) < 1) v = 0;
          p += v * dt;
        } else {
          v = 0;
        }
      }
    }
    // Both axes were computed, but a fixed one keeps its position.
    if (horizontal) c->anchoredPosition.x = position.x;
    if (vertical) c->anchoredPosition.y = position.y;
  }
  lastPosition_ = c->anchoredPosition;
  havePosition_ = true;
}

void ScrollView::BringIntoView(const CanvasRect& rect, float margin) {
  RectTransform* c = content.Get();
  if (!c) return;
  const UiFrame parent = RectTransform::ParentFrameOf(c->GetGameObject());
  Bounds b;
  if (!Measure(b)) return;
  const CanvasRect wanted = ToLocal(parent, rect);
  // How far the content moves along one axis so [w, w + ws] lies in [v + m, v + vs - m].
  const auto along = [margin](float w, float ws, float v, float vs) {
    // Shrinks the margin when the rect nearly fills the view, else both sides could not be met:
    // view 400, rect 380 and margin 20 leave 10.
    const float m = std::min(margin, std::max(0.0f, (vs - ws) / 2));
    if (w < v + m) return v + m - w;
    if (w + ws > v + vs - m) return (v + vs - m) - (w + ws);
    return 0.0f;
  };
  MoveContent({along(wanted.x, wanted.width, b.view.x, b.view.width), along(wanted.y, wanted.height, b.view.y, b.view.height)});
  // The bounds are stale after the move, so they are measured again.
  if (Measure(b)) MoveContent(Offset(b, {}));  // never past the content's edges
  velocity_ = springVelocity_ = {};
}

Vec2 ScrollView::NormalizedPosition() const {
  Bounds b;
  if (!Measure(b)) return {0, 1};
  const float hiddenX = b.content.width - b.view.width;
  const float hiddenY = b.content.height - b.view.height;
  const float x = hiddenX > 0 ? (b.view.x - b.content.x) / hiddenX : 0;
  // y is 1 at the top and 0 at the bottom: content 1000, view 400, scrolled down 150 gives 1 - 150
  // / 600 = 0.75.
  const float y = hiddenY > 0 ? 1 - (b.view.y - b.content.y) / hiddenY : 1;
  return {x, y};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  Bounds b;
  if (!Measure(b)) return;
  const float hiddenX = std::max(0.0f, b.content.width - b.view.width);
  const float hiddenY = std::max(0.0f, b.content.height - b.view.height);
  // Inverse of NormalizedPosition; with nothing hidden, the content goes to the view's start.
  const float wantedX = b.view.x - Clamp01(position.x) * hiddenX;
  const float wantedY = b.view.y - (1 - Clamp01(position.y)) * hiddenY;
  MoveContent({wantedX - b.content.x, wantedY - b.content.y});
  velocity_ = springVelocity_ = {};
}

void ScrollView::DrawScrollbars(Painter& painter, const DrawLayer& layer) const {
  if (!showScrollbars || scrollbarColor.a <= 0) return;
  Bounds b;
  if (!Measure(b) || !content) return;
  const CanvasRect view = ViewportRect();
  const Vec2 n = NormalizedPosition();
  if (vertical && b.content.height > b.view.height + 0.5f) {
    // The handle takes the visible share of the content, 100 of 400 when the content is four times
    // the view, but at least twice the bar's width. Only the ratio uses parent-space sizes; the
    // rest is in canvas pixels.
    const float handle = std::max(scrollbarWidth * 2, view.height * b.view.height / b.content.height);
    const float top = view.y + (1 - Clamp01(n.y)) * (view.height - handle);
    painter.FillRect({.center = {view.x + view.width - scrollbarWidth, top + handle / 2},
                      .size = {scrollbarWidth, handle},
                      .color = scrollbarColor,
                      .cornerRadius = scrollbarWidth / 2},
                     layer);
  }
  if (horizontal && b.content.width > b.view.width + 0.5f) {
    const float handle = std::max(scrollbarWidth * 2, view.width * b.view.width / b.content.width);
    const float left = view.x + Clamp01(n.x) * (view.width - handle);
    painter.FillRect({.center = {left + handle / 2, view.y + view.height - scrollbarWidth},
                      .size = {handle, scrollbarWidth},
                      .color = scrollbarColor,
                      .cornerRadius = scrollbarWidth / 2},
                     layer);
  }
}

}  // namespace engine
