// Rect layout: anchors, pivots, sizes, nesting and scales, and the grid.
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "tests/unit/engine/ui/UiScene.h"

namespace {

using engine::CanvasRect;
using engine::RectTransform;
using engine::Vec2;

// Each edge is checked on its own with EXPECT, so one failure still reports the other three, and
// the 1e-3 tolerance absorbs float rounding.
void ExpectRect(const CanvasRect& actual, const CanvasRect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

// Anchors and pivot are fractions, with y growing downwards. A size is the anchor span plus
// sizeDelta, and position offsets the pivot from its point in the anchor span. For the top bar,
// the width is 400 - 20 = 380, the pivot sits at x 100 + 200 = 300, and the left edge is 300 - 190
// = 110.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  CanvasRect expected;  // inside a parent at (100, 200), 400 x 600
};

TEST(RectLayout, AnchorsPivotsAndSizesInsideAParent) {
  const AnchorCase cases[] = {
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, {100, 200, 400, 600}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {120, 230, 360, 540}},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}, {250, 475, 100, 50}},
      {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220, 100, 50}},
      {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 730, 100, 50}},
      {"pivot at its right edge", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {}, {100, 50}, {200, 475, 100, 50}},
      {"top bar, stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 80}, {110, 205, 380, 80}},
      {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {}, {60, 0}, {440, 200, 60, 600}},
  };
  ui_test::UiScene scene;
  auto& canvas = scene.MakeCanvas();
  auto& parent = scene.Make("Parent", canvas.GetGameObject(), {100, 200}, {400, 600});
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& child = scene.App().GetWorld().CreateObject(c.name, &parent);
    auto& rect = RectTransform::Of(child);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.position;
    rect.sizeDelta = c.sizeDelta;
    // Read straight after the fields are set, with no frame run in between, so the rectangle has
    // to follow direct field writes.
    ExpectRect(rect.CanvasRectangle(), c.expected);
  }
}

TEST(RectLayout, NestingFollowsEveryChangeAboveAndScalesAboutThePivot) {
  ui_test::UiScene scene;
  auto& canvas = scene.MakeCanvas();
  auto& panel = scene.Make("Panel", canvas.GetGameObject(), {0, 0}, {750, 1334});
  RectTransform::Of(panel).Stretch();
  auto& box = scene.App().GetWorld().CreateObject("Box", &panel);
  auto& boxRect = RectTransform::Of(box);
  boxRect.Pin({0.5f, 0.5f}, {200, 100});
  auto& inner = scene.App().GetWorld().CreateObject("Inner", &box);
  auto& innerRect = RectTransform::Of(inner);
  innerRect.anchorMin = {0, 0};
  innerRect.anchorMax = {0.5f, 1};
  innerRect.sizeDelta = {};
  // The box is centred in 750 x 1334, so its corner is (375 - 100, 667 - 50) = (275, 617); the
  // inner rect spans the left half of its width and its full height.
  ExpectRect(innerRect.CanvasRectangle(), {275, 617, 100, 100});

  // Moving the box moves what is inside it.
  boxRect.anchoredPosition = {0, 100};
  ExpectRect(innerRect.CanvasRectangle(), {275, 717, 100, 100});

  // A scale on the box (a pop tween) scales about the box's pivot, children included.
  box.GetTransform().SetLocalScale({2, 2, 1});
  // The pivot now lies at (375, 767). Doubling the box's half size of 100 x 50 around it puts the
  // corner at (175, 667).
  ExpectRect(boxRect.CanvasRectangle(), {175, 667, 400, 200});
  ExpectRect(innerRect.CanvasRectangle(), {175, 667, 200, 200});
  // Layout sizes stay unscaled.
  EXPECT_EQ(innerRect.Size(), (Vec2{100, 100}));

  // A plain object in between passes its parent's frame through.
  auto& plain = scene.App().GetWorld().CreateObject("Plain", &box);
  auto& leaf = scene.App().GetWorld().CreateObject("Leaf", &plain);
  RectTransform::Of(leaf).Stretch();
  // The leaf fills the box, scale included, although its direct parent has no size of its own.
  ExpectRect(RectTransform::Of(leaf).CanvasRectangle(), {175, 667, 400, 200});

  // SetSize keeps the anchors and reaches the size asked for.
  innerRect.SetSize({50, 80});
  // The anchors already span 100 x 100 of the box, so a size of 50 x 80 needs a sizeDelta of (-50,
  // -20).
  EXPECT_NEAR(innerRect.Size().x, 50, 1e-3);
  EXPECT_NEAR(innerRect.Size().y, 80, 1e-3);
}

TEST(GridLayout, PlacesActiveChildrenRowByRowAndSizesItself) {
  ui_test::UiScene scene;
  auto& canvas = scene.MakeCanvas();
  // The height of 10 is only a starting value that Rebuild replaces; the width of 700 decides how
  // many columns fit.
  auto& content = scene.Make("Content", canvas.GetGameObject(), {0, 0}, {700, 10});
  auto& grid = content.AddComponent<engine::GridLayout>();
  grid.cellSize = {200, 100};
  grid.spacing = {20, 10};
  grid.padding = {.left = 15, .right = 15, .top = 5, .bottom = 7};
  std::vector<engine::GameObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(&scene.App().GetWorld().CreateObject("Cell", &content));
  cells[1]->SetActive(false);  // skipped
  grid.Rebuild();
  // The last column needs no gap after it, so one spacing is added to the 670 left inside the
  // padding: 690 / 220 gives 3 whole columns.
  EXPECT_EQ(grid.ColumnCount(), 3);  // (670 + 20) / 220
  // Six active cells: two rows.
  EXPECT_NEAR(RectTransform::Of(content).Size().y, 5 + 100 + 10 + 100 + 7, 1e-3);
  ExpectRect(RectTransform::Of(*cells[0]).CanvasRectangle(), {15, 5, 200, 100});
  // The inactive cell leaves no gap: cell 2 takes the second slot, at 15 + 200 + 20 = 235.
  ExpectRect(RectTransform::Of(*cells[2]).CanvasRectangle(), {235, 5, 200, 100});
  ExpectRect(RectTransform::Of(*cells[4]).CanvasRectangle(), {15, 115, 200, 100});
  ExpectRect(RectTransform::Of(*cells[6]).CanvasRectangle(), {455, 115, 200, 100});

  grid.columns = 2;
  grid.centerRows = true;
  cells[6]->SetActive(false);  // five cells: the last row has one, centred
  grid.Rebuild();
  // Cells 0 and 2, then 3 and 4, fill two rows, leaving cell 5 alone at y 5 + 2 * 110 = 225.
  // Centred in the padded width, its x is 15 + (670 - 200) / 2 = 250.
  ExpectRect(RectTransform::Of(*cells[6 - 1]).CanvasRectangle(), {250, 225, 200, 100});
}

}  // namespace
