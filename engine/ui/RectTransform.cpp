/*
 * Computes UI rectangles by walking up the parents. FrameOf and ParentFrameOf call each other
 * until they reach a Canvas or the top, which give the default UiFrame; on the way back Layout
 * places each rect in its parent's frame. Objects without a RectTransform pass their parent's
 * frame through. Nothing is cached, so each read of Frame or Size repeats the walk.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {};
  anchoredPosition = {};
}

void RectTransform::Pin(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

UiFrame RectTransform::Layout(const UiFrame& parent) const {
  const CanvasRect& p = parent.rect;
  const float minX = p.x + anchorMin.x * p.width;
  const float minY = p.y + anchorMin.y * p.height;
  const float maxX = p.x + anchorMax.x * p.width;
  const float maxY = p.y + anchorMax.y * p.height;
  const Vec2 size{maxX - minX + sizeDelta.x, maxY - minY + sizeDelta.y};
  // The pivot sits at the same fraction between the anchors as it does in the rect.
  const Vec2 pivotAt{Lerp(minX, maxX, pivot.x) + anchoredPosition.x, Lerp(minY, maxY, pivot.y) + anchoredPosition.y};
  UiFrame frame;
  // Steps back from the pivot to the top-left corner: in a parent 750 wide at x 0, anchors 0 to 1
  // with sizeDelta.x -40 and pivot 0.5 give width 710 and x 20.
  frame.rect = {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
  const Vec3 s = GetTransform().LocalScale();
  // canvas = parent(pivotAt + (p - pivotAt) * s)
  frame.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  const Vec2 fixed = parent.ToCanvas(pivotAt);
  // Chosen so the pivot maps to the same canvas point whatever this object's scale.
  frame.offset = {fixed.x - pivotAt.x * frame.scale.x, fixed.y - pivotAt.y * frame.scale.y};
  return frame;
}

UiFrame RectTransform::ParentFrameOf(const GameObject& object) {
  const GameObject* parent = object.Parent();
  if (!parent || object.GetComponent<Canvas>()) return UiFrame{};
  return FrameOf(*parent);
}

UiFrame RectTransform::FrameOf(const GameObject& object) {
  if (object.GetComponent<Canvas>()) return UiFrame{};
  if (const auto* rect = object.GetComponent<RectTransform>()) return rect->Layout(ParentFrameOf(object));
  return ParentFrameOf(object);
}

UiFrame RectTransform::Frame() const { return Layout(ParentFrameOf(GetGameObject())); }

Vec2 RectTransform::Size() const {
  const UiFrame frame = Frame();
  return {frame.rect.width, frame.rect.height};
}

void RectTransform::SetSize(Vec2 size) {
  const UiFrame parent = ParentFrameOf(GetGameObject());
  // Undoes Layout's sum: stretched across a parent 750 wide, a wanted width of 700 stores -50.
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.rect.width,
               size.y - (anchorMax.y - anchorMin.y) * parent.rect.height};
}

}  // namespace engine
