// Keyboard and pad focus: the order it moves in over a layout with a scroll list, and, on a
// headless canvas, keys and pad buttons moving and pressing it only where a pointer could
// press, leaving the keys alone where nothing takes the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/FocusOrder.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "tests/unit/engine/ui/UiScene.h"

namespace {

using engine::FocusMove;
using engine::FocusSpot;
using engine::Key;

// A header row A B, a list of six rows (L0, L1 shown in a 200 px view, L2..L5 scrolled
// below it), and a footer row C D.
std::vector<FocusSpot> Layout() {
  const engine::CanvasRect view{0, 200, 750, 200};
  std::vector<FocusSpot> spots{
      {.rect = {40, 40, 200, 80}},   // A
      {.rect = {500, 50, 200, 60}},  // B, a little lower: the same row
  };
  for (int i = 0; i < 6; ++i) {
    const float y = 210 + 100.0f * static_cast<float>(i);
    spots.push_back({.rect = {500, y, 200, 80}, .list = 0, .listView = view, .shown = i < 2});
  }
  spots.push_back({.rect = {40, 1200, 300, 100}});   // C
  spots.push_back({.rect = {420, 1200, 300, 100}});  // D
  return spots;
}

TEST(FocusOrder, ReadingOrderKeepsAListTogetherAndDirectionsFavourWhatIsInLine) {
  const std::vector<FocusSpot> spots = Layout();
  const char* names[] = {"A", "B", "L0", "L1", "L2", "L3", "L4", "L5", "C", "D"};
  std::string order;
  for (const size_t i : engine::ReadingOrder(spots)) order += std::string(names[i]) + " ";
  EXPECT_EQ(order, "A B L0 L1 L2 L3 L4 L5 C D ");

  const auto index = [&](const std::string& name) {
    for (size_t i = 0; i < std::size(names); ++i) {
      if (names[i] == name) return i;
    }
    return std::size(names);
  };
  const struct {
    const char* from;
    FocusMove move;
    const char* to;
  } cases[] = {
      {"A", FocusMove::Right, "B"},
      {"B", FocusMove::Right, "L0"},  // past the row's end: on in reading order
      {"A", FocusMove::Left, "A"},    // nothing before the first
      {"A", FocusMove::Down, "L0"},   // into the list where it shows
      {"L1", FocusMove::Down, "L2"},  // inside it, on to a row scrolled away
      {"L5", FocusMove::Down, "D"},   // out of it, to the one in line
      {"D", FocusMove::Up, "L1"},     // from outside, only the rows that show (not L5)
      {"C", FocusMove::Up, "A"},      // in line, though further
      {"C", FocusMove::Left, "L5"},   // back in reading order
      {"D", FocusMove::Left, "C"},
      {"D", FocusMove::Down, "D"},    // the last row: nowhere further
      {"D", FocusMove::Next, "A"},    // Tab goes round
      {"A", FocusMove::Previous, "D"},
      {"L0", FocusMove::Up, "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(names[engine::MoveFocus(spots, index(c.from), c.move)], std::string(c.to));
  }
}

class FocusKeys : public testing::Test {
 protected:
  FocusKeys() {
    canvas = &scene.MakeCanvas();
    for (const char* name : {"Left", "Right"}) {
      const float x = std::string(name) == "Left" ? 50 : 450;
      buttons.push_back(&Make(name, canvas->GetGameObject(), {x, 100}, {200, 100}));
    }
    // A list of ten rows of 100 px in a 300 px view.
    engine::GameObject& list = scene.Make("List", canvas->GetGameObject(), {0, 300}, {750, 300});
    list.AddComponent<engine::UiImage>();
    auto& scroll = list.AddComponent<engine::ScrollView>();
    engine::GameObject& content = scene.App().GetWorld().CreateObject("Content", &list);
    auto& rect = engine::RectTransform::Of(content);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {0, 0};
    auto& grid = content.AddComponent<engine::GridLayout>();
    grid.cellSize = {700, 100};
    grid.columns = 1;
    for (int i = 0; i < 10; ++i) rows.push_back(&Make("Row", content, {}, {}));
    scroll.content = &rect;
    scene.Headless().RunFrames(1);
  }
  engine::Button& Make(const char* name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& object = scene.Make(name, parent, at, size);
    object.AddComponent<engine::UiImage>();
    auto& button = object.AddComponent<engine::Button>();
    button.AddListener([this, &object] { pressed.push_back(&object); });
    return button;
  }
  void Press(Key key) {
    scene.App().GetInput().PushKey({key, true, false});
    scene.Headless().RunFrames(1);
    scene.App().GetInput().PushKey({key, false, false});
    scene.Headless().RunFrames(1);
  }
  [[nodiscard]] engine::UiInput& Ui() { return engine::UiInput::Of(scene.App()); }
  [[nodiscard]] bool FocusedOn(const engine::Button* button) { return Ui().FocusShown() && Ui().Focused() == button; }

  ui_test::UiScene scene;
  engine::Canvas* canvas = nullptr;
  std::vector<engine::Button*> buttons;
  std::vector<engine::Button*> rows;
  std::vector<engine::GameObject*> pressed;
};

TEST_F(FocusKeys, KeysShowMoveAndPressTheFocusAndTheListFollowsIt) {
  Press(Key::Down);  // the first press only shows it
  EXPECT_TRUE(FocusedOn(buttons[0]));
  Press(Key::Right);
  EXPECT_TRUE(FocusedOn(buttons[1]));
  Press(Key::Enter);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], &buttons[1]->GetGameObject());

  // Down the list past its view: it scrolls to keep the focus shown.
  for (int i = 0; i < 6; ++i) Press(Key::Down);
  EXPECT_TRUE(FocusedOn(rows[5]));
  EXPECT_TRUE(engine::VisiblePoint(rows[5]->GetGameObject()).has_value());
  EXPECT_FALSE(engine::VisiblePoint(rows[0]->GetGameObject()).has_value());
  // Shift+Tab goes back in reading order.
  scene.App().GetInput().PushKey({Key::Shift, true, false});
  Press(Key::Tab);
  scene.App().GetInput().PushKey({Key::Shift, false, false});
  EXPECT_TRUE(FocusedOn(rows[4]));

  // A pointer press hides the ring; Space then is the game's, not the focus's.
  scene.Tap({375, 1200});
  EXPECT_FALSE(Ui().FocusShown());
  scene.App().GetInput().PushKey({Key::Space, true, false});
  scene.Headless().RunFrames(1);
  EXPECT_TRUE(scene.App().GetInput().GetKeyDown(Key::Space));
  EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(FocusKeys, FocusSkipsWhatAPointerCouldNotPressAndLeavesTheKeysAloneWithNothingToFocus) {
  buttons[0]->focusable = false;
  buttons[1]->SetInteractable(false);
  Press(Key::Tab);
  EXPECT_TRUE(FocusedOn(rows[0]));

  // A cover on a canvas above hides everything: the arrows reach the game again.
  engine::Canvas& cover = scene.MakeCanvas("Cover", 10);
  scene.Make("Dim", cover.GetGameObject(), {0, 0}, {750, 1334}).AddComponent<engine::UiImage>();
  scene.Headless().RunFrames(1);
  scene.App().GetInput().PushKey({Key::Left, true, false});
  scene.Headless().RunFrames(1);
  EXPECT_TRUE(scene.App().GetInput().GetKey(Key::Left)) << "the arrow is the game's";
  EXPECT_EQ(Ui().Focused(), nullptr);
  // Its repeats stay the game's even once something can take the focus again.
  cover.GetGameObject().SetActive(false);
  scene.Headless().RunFrames(1);
  scene.App().GetInput().PushKey({Key::Left, true, true});
  scene.Headless().RunFrames(1);
  EXPECT_TRUE(FocusedOn(rows[0])) << "the focus came back where it was, and did not move";
  scene.App().GetInput().PushKey({Key::Left, false, false});
  scene.Headless().RunFrames(1);

  // The pad: the d-pad moves, A presses.
  scene.App().GetInput().PushPadButton({1, engine::PadButton::DpadDown, true});
  scene.App().GetInput().PushPadButton({1, engine::PadButton::DpadDown, false});
  scene.App().GetInput().PushPadButton({1, engine::PadButton::A, true});
  scene.App().GetInput().PushPadButton({1, engine::PadButton::A, false});
  scene.Headless().RunFrames(1);
  EXPECT_TRUE(FocusedOn(rows[1]));
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], &rows[1]->GetGameObject());
}

}  // namespace
