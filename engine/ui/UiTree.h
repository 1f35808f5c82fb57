#pragma once
// Walks the UI below a canvas the way it is drawn: active objects depth-first, parents before
// children, children in order, each with its frame and the clip in force (a scroll view clips
// what lies below it to its viewport). Grid layouts are rebuilt before their object is
// placed. Canvases nested inside are skipped: they draw and take input on their own.
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/DrawTypes.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class GridLayout;
class RectTransform;
class ScrollView;

// The UI components of one object (the first of each kind; every enabled graphic).
struct UiParts {
  RectTransform* rect = nullptr;
  ScrollView* scroll = nullptr;  // only when active and enabled
  GridLayout* grid = nullptr;    // likewise
  Canvas* canvas = nullptr;
  std::vector<Graphic*> graphics;  // active and enabled, in component order
};
void CollectUiParts(const GameObject& object, UiParts& out);

struct UiNode {
  GameObject& object;
  const UiParts& parts;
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

// Where a pointer would press `object` (tests and bots click widgets by path): the centre of
// the part of its rect left by the scroll views above it; empty when nothing of it shows or
// it is inactive. Whether something covers it there is for a raycast to say.
[[nodiscard]] std::optional<Vec2> VisiblePoint(const GameObject& object);

}  // namespace engine
