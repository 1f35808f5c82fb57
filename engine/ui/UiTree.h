#pragma once
// Walks the UI below a canvas the way it is drawn: active objects depth-first, parents before
// children, children in order, each with its frame and the clip in force (a scroll view clips
// what lies below it to its viewport). Grid layouts are rebuilt before their object is
// placed. Canvases nested inside are skipped: they draw and take input on their own.
#include <functional>
#include <optional>

#include "engine/render/DrawTypes.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class GameObject;

struct UiNode {
  GameObject& object;
  UiFrame frame;      // the frame its children lay out in
  CanvasRect clip;    // what of the canvas it may draw on (never empty when visited)
};

struct UiVisitor {
  std::function<void(const UiNode&)> enter;
  std::function<void(const UiNode&)> leave;  // after its children; may be empty
  // When set, skips what is clipped away at this point (raycasts need nothing else).
  std::optional<Vec2> onlyAt;
};

// The whole canvas rect: the clip when nothing clips.
inline constexpr CanvasRect kWholeCanvas{0, 0, 750, 1334};

void WalkUi(GameObject& canvasRoot, const UiVisitor& visitor);

}  // namespace engine
