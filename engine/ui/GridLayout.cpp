/*
 * Counts the active children that are not being destroyed and places them by index, left to right
 * and then down. Rebuild fixes the column count first, then sets its own height from the rows, and
 * only then reads the width used for centring. Each pass overwrites the anchors, size and position
 * of the children it places.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayout::Awake() { RectTransform::Of(GetGameObject()); }

int GridLayout::ColumnCount() const {
  if (columns > 0) return columns;
  const auto* own = GetGameObject().GetComponent<RectTransform>();
  const float width = own ? own->Size().x - padding.left - padding.right : 0;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return 1;
  // n cells need n - 1 gaps, so one gap is added to the width: 320 wide with cells of 100 and
  // spacing 10 gives 330 / 110 = 3. The small term keeps rounding error from turning 3 into 2.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f)));
}

void GridLayout::Rebuild() {
  GameObject& self = GetGameObject();
  std::vector<RectTransform*> cells;
  for (size_t i = 0; i < self.ChildCount(); ++i) {
    GameObject& child = self.Child(i);
    if (child.ActiveSelf() && !child.IsDestroying()) cells.push_back(&RectTransform::Of(child));
  }
  const int perRow = ColumnCount();
  const int count = static_cast<int>(cells.size());
  // Rounds up: 7 cells in 3 columns need 3 rows.
  const int rows = (count + perRow - 1) / perRow;
  auto& own = RectTransform::Of(self);
  if (resizeToContent) {
    const float height = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    own.SetSize({own.Size().x, height});
  }
  const float width = own.Size().x - padding.left - padding.right;
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    const int column = i % perRow;
    float left = padding.left;
    if (centerRows) {
      const int inRow = std::min(perRow, count - row * perRow);
      const float used = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
      left += std::max(0.0f, (width - used) / 2);
    }
    RectTransform& cell = *cells[static_cast<size_t>(i)];
    cell.anchorMin = cell.anchorMax = {0, 0};
    cell.sizeDelta = cellSize;
    const Vec2 corner{left + static_cast<float>(column) * (cellSize.x + spacing.x),
                      padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)};
    // anchoredPosition places the pivot, so its share of the cell is added: corner 110, cell 100
    // and pivot 0.5 give 160.
    cell.anchoredPosition = {corner.x + cell.pivot.x * cellSize.x, corner.y + cell.pivot.y * cellSize.y};
  }
}

}  // namespace engine
