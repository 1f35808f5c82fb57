// Pointer, wheel and Escape input through the UI, driven by real input events at reference
// coordinates on the simulated clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ClickSound.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "tests/unit/engine/ui/UiScene.h"

namespace {

using engine::Button;
using engine::ClickSound;
using engine::GameObject;
using engine::PointerPhase;
using engine::Vec2;

// Records what reaches the play area (a handler below the UI).
struct CountedClicks : ClickSound {
  int played = 0;
  void Play() override { ++played; }
};

struct PlayArea {
  explicit PlayArea(engine::App& app) {
    app.GetInput().AddPointerHandler(0, [this](const engine::PointerEvent& e) {
      phases.push_back(e.phase);
      return true;
    });
  }
  std::vector<PointerPhase> phases;
};

Button& MakeButton(ui_test::UiScene& scene, GameObject& parent, const char* name, Vec2 at, Vec2 size, int& clicks) {
  GameObject& object = scene.Make(name, parent, at, size);
  object.AddComponent<engine::UiImage>();
  auto& button = object.AddComponent<Button>();
  button.AddListener([&clicks] { ++clicks; });
  return button;
}

TEST(UiPointer, TheTopmostButtonTakesTheClickAndThePlayAreaNeverSeesIt) {
  ui_test::UiScene scene;
  PlayArea court(scene.App());
  auto& low = scene.MakeCanvas("Low", 0);
  auto& high = scene.MakeCanvas("High", 5);
  int lowClicks = 0, highClicks = 0, laterClicks = 0;
  CountedClicks sounds;
  scene.App().GetWorld().Services().Provide<ClickSound>(sounds);
  MakeButton(scene, low.GetGameObject(), "Under", {100, 100}, {200, 100}, lowClicks);
  MakeButton(scene, high.GetGameObject(), "Over", {100, 100}, {200, 100}, highClicks);
  // In one canvas the sibling drawn later is on top.
  MakeButton(scene, low.GetGameObject(), "A", {100, 400}, {200, 100}, lowClicks);
  MakeButton(scene, low.GetGameObject(), "B", {150, 400}, {200, 100}, laterClicks);

  scene.Tap({150, 150});
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  EXPECT_EQ(sounds.played, 1);
  scene.Tap({200, 450});
  EXPECT_EQ(laterClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  EXPECT_TRUE(court.phases.empty());

  // Off every widget the press goes to the play area, moves and release with it.
  scene.Down({600, 900});
  scene.Move({150, 150});
  scene.Up({150, 150});
  EXPECT_EQ(court.phases, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));
  EXPECT_EQ(highClicks, 1);

  // A hidden canvas takes nothing.
  high.GetGameObject().SetActive(false);
  scene.Tap({150, 150});
  EXPECT_EQ(lowClicks, 1);
}

TEST(UiPointer, AClickNeedsDownAndUpOnTheSameEnabledButton) {
  ui_test::UiScene scene;
  PlayArea court(scene.App());
  auto& canvas = scene.MakeCanvas();
  int clicks = 0, otherClicks = 0;
  Button& button = MakeButton(scene, canvas.GetGameObject(), "Play", {100, 100}, {200, 100}, clicks);
  MakeButton(scene, canvas.GetGameObject(), "Other", {100, 300}, {200, 100}, otherClicks);
  auto* image = button.GetGameObject().GetComponent<engine::UiImage>();

  scene.Down({150, 150});
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image->DrawnColor(), button.pressedColor);
  scene.Move({150, 350});  // slid off: the pressed look goes
  EXPECT_FALSE(button.IsPressed());
  scene.Up({150, 350});    // released on another button: neither clicks
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);

  // Slid off and back on still clicks.
  scene.Down({150, 150});
  scene.Move({150, 350});
  scene.Move({160, 160});
  scene.Up({160, 160});
  EXPECT_EQ(clicks, 1);

  // Disabled: no click, the disabled look, and the press is still kept from the court.
  button.SetInteractable(false);
  scene.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->DrawnColor(), button.disabledColor);
  EXPECT_TRUE(court.phases.empty());

  button.SetInteractable(true);
  // A second press with no release between them keeps the button pressed, once.
  scene.Down({150, 150});
  scene.Down({150, 150});
  EXPECT_TRUE(button.IsPressed());
  scene.Up({150, 150});
  EXPECT_EQ(clicks, 2);

  // A cancelled press (the window lost focus) does not click.
  scene.Down({150, 150});
  scene.Pointer(PointerPhase::Cancel, {150, 150});
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(button.IsPressed());
}

TEST(UiPointer, AToggleFlipsOnEachClickAndShowsItsCheck) {
  ui_test::UiScene scene;
  auto& canvas = scene.MakeCanvas();
  GameObject& box = scene.Make("Music", canvas.GetGameObject(), {100, 100}, {80, 80});
  box.AddComponent<engine::UiImage>();
  auto& check = scene.Make("Check", box, {10, 10}, {60, 60}).AddComponent<engine::UiImage>();
  check.raycastTarget = false;
  box.SetActive(false);
  auto& toggle = box.AddComponent<engine::Toggle>();
  toggle.checkGraphic = &check;
  std::vector<bool> heard;
  toggle.onValueChanged.push_back([&heard](bool on) { heard.push_back(on); });
  box.SetActive(true);
  EXPECT_TRUE(check.Enabled());
  scene.Tap({140, 140});
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(check.Enabled());
  scene.Tap({140, 140});
  toggle.SetIsOn(false, false);  // from code, silently
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_FALSE(check.Enabled());
}

// A vertical list of 20 rows of 100 px in a 600 px viewport at y 100.
class ScrollList : public testing::Test {
 protected:
  ScrollList() {
    auto& canvas = scene.MakeCanvas();
    GameObject& viewObject = scene.Make("List", canvas.GetGameObject(), {0, 100}, {750, 600});
    viewObject.AddComponent<engine::UiImage>();
    view = &viewObject.AddComponent<engine::ScrollView>();
    GameObject& contentObject = scene.App().GetWorld().CreateObject("Content", &viewObject);
    content = &engine::RectTransform::Of(contentObject);
    content->anchorMin = {0, 0};
    content->anchorMax = {1, 0};
    content->pivot = {0.5f, 0};
    content->sizeDelta = {0, 0};
    auto& grid = contentObject.AddComponent<engine::GridLayout>();
    grid.cellSize = {700, 100};
    grid.columns = 1;
    for (int i = 0; i < 20; ++i) {
      rows.push_back(&MakeButton(scene, contentObject, "Row", {}, {}, clicks));
    }
    view->content = content;
    scene.Headless().RunFrames(1);
  }

  float Y() const { return content->anchoredPosition.y; }

  ui_test::UiScene scene;
  engine::ScrollView* view = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<Button*> rows;
  int clicks = 0;
};

TEST_F(ScrollList, ADragScrollsAndCancelsThePressUnderIt) {
  EXPECT_NEAR(engine::RectTransform::Of(content->GetGameObject()).Size().y, 2000, 1e-3);
  scene.Down({375, 450});
  EXPECT_TRUE(rows[3]->IsPressed());
  scene.Move({375, 445});  // within the threshold: still a press, nothing moves
  EXPECT_TRUE(rows[3]->IsPressed());
  EXPECT_FLOAT_EQ(Y(), 0);
  for (float y = 430; y >= 250; y -= 30) scene.Move({375, y});
  EXPECT_FALSE(rows[3]->IsPressed());
  EXPECT_TRUE(view->Dragging());
  EXPECT_NEAR(Y(), 250 - 450, 0.01);  // the content follows the finger from where it went down
  scene.Up({375, 250});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(view->Dragging());
}

TEST_F(ScrollList, AFlingGlidesOnSlowingDownAndStopsInsideTheBounds) {
  scene.Down({375, 650});
  for (float y = 620; y >= 380; y -= 40) scene.Move({375, y});
  scene.Up({375, 380});
  const float released = Y();
  ASSERT_LT(view->Velocity().y, -100);
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 30; ++i) {
    scene.Headless().RunFrames(1);
    steps.push_back(last - Y());
    last = Y();
  }
  EXPECT_LT(Y(), released - 50);  // it kept going up
  EXPECT_GT(steps.front(), 0);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3) << i;  // ever slower
  scene.Headless().RunSeconds(10);
  EXPECT_EQ(view->Velocity().y, 0);
  EXPECT_LE(Y(), 0);
  EXPECT_GE(Y(), -(2000 - 600));
}

TEST_F(ScrollList, EdgesStretchUnderTheFingerAndSpringBack) {
  scene.Down({375, 300});
  for (float y = 340; y <= 500; y += 40) scene.Move({375, y});
  // 200 px past the top, the content shows less of it.
  EXPECT_GT(Y(), 20);
  EXPECT_LT(Y(), 200);
  scene.Up({375, 500});
  scene.Headless().RunSeconds(1);
  EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollList, WheelAndNormalizedPosition) {
  const auto wheel = [&](float notches) {
    scene.App().GetInput().PushWheel({.position = {375, 400}, .delta = {0, notches}});
    scene.Headless().RunFrames(1);
  };
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);
  wheel(-2);  // towards the user: down the list
  EXPECT_FLOAT_EQ(Y(), -2 * view->wheelStep);
  wheel(5);   // stops at the top
  EXPECT_FLOAT_EQ(Y(), 0);
  view->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(Y(), -1400);
  view->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(Y(), -700);
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.5f);
  wheel(-100);  // stops at the bottom
  EXPECT_FLOAT_EQ(Y(), -1400);
  // A row scrolled out of the viewport is clipped away: a tap there hits nothing of the list.
  scene.Tap({375, 50});
  EXPECT_EQ(clicks, 0);
}

TEST(UiWheel, APlainWheelScrollsASidewaysList) {
  ui_test::UiScene scene;
  auto& canvas = scene.MakeCanvas();
  GameObject& strip = scene.Make("Strip", canvas.GetGameObject(), {0, 0}, {750, 200});
  strip.AddComponent<engine::UiImage>();
  auto& view = strip.AddComponent<engine::ScrollView>();
  view.vertical = false;
  view.horizontal = true;
  view.content = &ui_test::Place(scene.App().GetWorld().CreateObject("Content", &strip), {0, 0}, {2000, 200});
  const auto wheel = [&](Vec2 notches) {
    scene.App().GetInput().PushWheel({.position = {375, 100}, .delta = notches});
    scene.Headless().RunFrames(1);
  };
  wheel({0, -1});  // towards the user: onwards, to the right
  EXPECT_FLOAT_EQ(view.content->anchoredPosition.x, -view.wheelStep);
  wheel({-1, 0});  // a sideways wheel to the left
  EXPECT_FLOAT_EQ(view.content->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 0);
}

TEST_F(ScrollList, RowsAreClickedByPathWhereTheyShow) {
  int row5 = 0;
  rows[5]->AddListener([&row5] { ++row5; });
  GameObject* canvas = scene.App().GetWorld().Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // Scrolled by 50 px, row 5 lies at y 550..650 of the canvas; row 6, half in view, at 650..750.
  content->anchoredPosition.y = -50;
  const auto point = engine::VisiblePoint(rows[5]->GetGameObject());
  ASSERT_TRUE(point.has_value());
  EXPECT_NEAR(point->y, 600, 1e-3);
  EXPECT_NEAR(engine::VisiblePoint(rows[6]->GetGameObject())->y, 675, 1e-3);  // its visible half
  scene.Tap(*point);
  EXPECT_EQ(row5, 1);
  EXPECT_FALSE(engine::VisiblePoint(rows[12]->GetGameObject()).has_value());  // scrolled out of view
  EXPECT_NE(canvas->FindChild("List/Content"), nullptr);
}

TEST(UiKeys, EscapeGoesToTheNewestBackHandlerThatTakesIt) {
  ui_test::UiScene scene;
  auto& ui = engine::UiInput::Of(scene.App());
  std::vector<const char*> calls;
  bool panelOpen = true;
  ui.AddBackHandler([&] { calls.push_back("pause"); return true; });
  const int panel = ui.AddBackHandler([&] {
    calls.push_back("panel");
    return panelOpen;  // declines once closed
  });
  const auto escape = [&](bool repeat = false) {
    scene.App().GetInput().PushKey({.key = engine::Key::Escape, .down = true, .repeat = repeat});
    scene.App().GetInput().PushKey({.key = engine::Key::Escape, .down = false});
    scene.Headless().RunFrames(1);
  };
  escape();
  EXPECT_EQ(calls, (std::vector<const char*>{"panel"}));
  panelOpen = false;
  escape();
  EXPECT_EQ(calls, (std::vector<const char*>{"panel", "panel", "pause"}));
  ui.RemoveBackHandler(panel);
  calls.clear();
  escape(true);  // key repeat is not another press
  escape();
  EXPECT_EQ(calls, (std::vector<const char*>{"pause"}));
}

}  // namespace
