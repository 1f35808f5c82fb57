#pragma once
// The layout rectangle of a UI object, in canvas reference pixels (x right, y DOWN, like the
// canvas). Its rect is placed inside the parent's rect (the parent's RectTransform, or the
// whole 750 x 1334 canvas under a Canvas or at the top):
//
//   anchorMin / anchorMax  fractions of the parent rect (0,0 top-left .. 1,1 bottom-right);
//                          equal anchors pin a point, different ones stretch between them
//   sizeDelta              the size added to the anchors' span (the plain size when pinned)
//   pivot                  the point of the rect (0..1 of its own size) that is placed at the
//                          anchors' reference point plus anchoredPosition, and that the
//                          object's Transform scale scales about
//   anchoredPosition       offset of the pivot from the anchors' reference point
//
// Of the object's Transform only the scale counts: UI moves through anchoredPosition, and
// Transform position, rotation and z are ignored by the UI. The rect is computed from the parent chain
// on every read, so it is never stale after a change anywhere above it.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiPart.h"

namespace engine {

class GameObject;

class RectTransform : public Component, public UiPart {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;
  [[nodiscard]] UiRole Role() const override { return UiRole::Rect; }

  // The RectTransform of `object`, added (centred, 100 x 100) when it has none.
  static RectTransform& Of(GameObject& object);

  // Fills the parent: anchors 0..1, no size delta, no offset.
  void Stretch();
  // Pins a point of the parent (both anchors at `anchor`) with this size.
  void Pin(Vec2 anchor, Vec2 size, Vec2 position = {});

  // The rect in its layout coordinates and the mapping to the canvas.
  [[nodiscard]] UiFrame Frame() const;
  // The rect as drawn on the canvas, scales included.
  [[nodiscard]] CanvasRect CanvasRectangle() const { return Frame().CanvasRectangle(); }
  // The rect's size in layout pixels (before scales).
  [[nodiscard]] Vec2 Size() const;
  // Sets sizeDelta so that the rect has this size along the axes given (others kept).
  void SetSize(Vec2 size);

  // This rect inside a parent frame, with this object's scale.
  [[nodiscard]] UiFrame Layout(const UiFrame& parent) const;
  // The frame the object's children lay out in, for any object (a RectTransform's own frame,
  // else its parent's, up to the canvas).
  [[nodiscard]] static UiFrame FrameOf(const GameObject& object);
  // The frame `object`'s rect lays out in.
  [[nodiscard]] static UiFrame ParentFrameOf(const GameObject& object);
};

}  // namespace engine
