#pragma once
// Lays the active children of its object out in a grid of equal cells, row by row from the
// top-left, and (with resizeToContent) sets its own height to fit the rows, so a scroll view
// whose content carries the grid scrolls exactly over it. `columns` 0 fits as many as the
// width allows. A row narrower than the rect is centred when centerRows is set.
//
// Children keep their pivot (so a scale tween pops them about it); their anchors are set to
// the top-left corner and their size to the cell. Rebuilt before each draw and scroll step.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPart.h"

namespace engine {

struct UiPadding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

class GridLayout : public Component, public UiPart {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  int columns = 0;
  UiPadding padding;
  bool resizeToContent = true;
  bool centerRows = false;

  GridLayout() = default;
  GridLayout(const GridLayout&) = default;
  [[nodiscard]] UiRole Role() const override { return UiRole::Grid; }

  // Places the children now.
  void Rebuild();
  // The number of columns used for the current width.
  [[nodiscard]] int ColumnCount() const;

 protected:
  void Awake() override;
};

}  // namespace engine
