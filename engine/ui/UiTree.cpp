/*
 * Sorts an object's components into a UiParts by role, then uses that to walk a canvas's tree and
 * call back for the objects it reaches. WalkUi handles the canvas itself and hands its children to
 * Walk, which recurses with the frame and clip narrowed on the way down. One scratch list, indexed
 * by depth, holds the parts of the current path, so the parts a visitor gets last no longer than
 * its callback. VisiblePoint goes the other way, from an object up to its canvas.
 */
#include "engine/ui/UiTree.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {
// `out` is reused between objects, so it is emptied first; clearing the list keeps its capacity.
void CollectUiParts(const GameObject& object, UiParts& out) {
  out.rect = nullptr;
  out.scroll = nullptr;
  out.grid = nullptr;
  out.canvas = nullptr;
  out.graphics.clear();
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.ComponentAt(i);
    // The static casts below rely on Role() matching the concrete class.
    auto* part = dynamic_cast<UiPart*>(&component);
    if (!part) continue;
    switch (part->Role()) {
      case UiRole::Rect:
        if (!out.rect) out.rect = static_cast<RectTransform*>(part);
        break;
      case UiRole::Graphic:
        if (component.IsActiveAndEnabled()) out.graphics.push_back(static_cast<Graphic*>(part));
        break;
      case UiRole::Scroll:
        if (!out.scroll && component.IsActiveAndEnabled()) out.scroll = static_cast<ScrollView*>(part);
        break;
      case UiRole::Grid:
        if (!out.grid && component.IsActiveAndEnabled()) out.grid = static_cast<GridLayout*>(part);
        break;
      case UiRole::Canvas:
        // Taken even when disabled, so a disabled nested canvas still ends the walk there.
        if (!out.canvas) out.canvas = static_cast<Canvas*>(part);
        break;
    }
  }
}

namespace {

// `depth` picks the scratch parts of this level, so a walk allocates only while it first
// grows.
void Walk(GameObject& object, const UiFrame& parentFrame, const CanvasRect& clip, const UiVisitor& visitor,
          std::vector<UiParts>& scratch, size_t depth) {
  if (!object.ActiveInHierarchy()) return;
  if (scratch.size() <= depth) scratch.resize(depth + 1);
  UiParts& parts = scratch[depth];
  CollectUiParts(object, parts);
  if (depth > 0 && parts.canvas) return;  // a nested canvas walks itself
  if (parts.grid) parts.grid->Rebuild();
  const UiNode node{object, parts, parts.rect ? parts.rect->Layout(parentFrame) : parentFrame, clip};
  visitor.enter(node);
  // The scroll view's own node keeps the outer clip; its viewport narrows what the children get.
  CanvasRect childClip = clip;
  if (parts.scroll && parts.scroll->clipContent) childClip = Intersect(clip, parts.scroll->ViewportRect());
  if (!IsEmpty(childClip) && (!visitor.onlyAt || Contains(childClip, *visitor.onlyAt))) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      Walk(object.Child(i), node.frame, childClip, visitor, scratch, depth + 1);
    }
  }
  // A child's walk may have grown the scratch list and moved this level's parts.
  if (visitor.leave) visitor.leave({object, scratch[depth], node.frame, node.clip});
}

}  // namespace

void WalkUi(GameObject& canvasRoot, const UiVisitor& visitor) {
  if (!canvasRoot.ActiveInHierarchy()) return;
  std::vector<UiParts> scratch;
  scratch.reserve(16);
  // The canvas itself lays out as the whole canvas, whatever else it carries.
  scratch.resize(1);
  CollectUiParts(canvasRoot, scratch[0]);
  // Without a rect the root hands the default UiFrame to its children.
  scratch[0].rect = nullptr;
  const UiNode root{canvasRoot, scratch[0], UiFrame{}, kWholeCanvas};
  visitor.enter(root);
  for (size_t i = 0; i < canvasRoot.ChildCount(); ++i) Walk(canvasRoot.Child(i), root.frame, root.clip, visitor, scratch, 1);
  if (visitor.leave) visitor.leave({canvasRoot, scratch[0], root.frame, root.clip});
}

std::optional<Vec2> VisiblePoint(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return std::nullopt;
  CanvasRect visible = Intersect(RectTransform::FrameOf(object).CanvasRectangle(), kWholeCanvas);
  for (const GameObject* o = object.Parent(); o && !IsEmpty(visible); o = o->Parent()) {
    if (const auto* scroll = o->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled() && scroll->clipContent) {
      visible = Intersect(visible, scroll->ViewportRect());
    }
    // Scroll views above the nearest canvas do not count.
    if (o->GetComponent<Canvas>()) break;
  }
  if (IsEmpty(visible)) return std::nullopt;
  // A visible part from x 150 with width 150 gives x 225.
  return Vec2{visible.x + visible.width / 2, visible.y + visible.height / 2};
}

}  // namespace engine
