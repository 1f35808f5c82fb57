// Widgets drawn headless into an off-screen window and read back (reference pixel (x, y) is
// window pixel (50 + x/2, y/2), see RenderFixture).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "tests/unit/engine/render/RenderFixture.h"
#include "tests/unit/engine/ui/UiScene.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiImage;
using render_test::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};

class UiDrawing : public render_test::RenderFixture {
 protected:
  UiDrawing() : canvas_(App().GetWorld().CreateObject("Canvas").AddComponent<engine::Canvas>()) {}

  GameObject& Make(const char* name, engine::Vec2 at, engine::Vec2 size, GameObject* parent = nullptr) {
    GameObject& object = App().GetWorld().CreateObject(name, parent ? parent : &canvas_.GetGameObject());
    ui_test::Place(object, at, size);
    return object;
  }
  UiImage& Image(const char* name, engine::Vec2 at, engine::Vec2 size, Color color, GameObject* parent = nullptr) {
    auto& image = Make(name, at, size, parent).AddComponent<UiImage>();
    image.color = color;
    return image;
  }
  // Pixels of the frame inside a reference rect that are not the canvas's black.
  static int Lit(const engine::Image& image, float x, float y, float w, float h) {
    int lit = 0;
    for (float py = y; py < y + h; py += 2) {
      for (float px = x; px < x + w; px += 2) {
        if (!render_test::Near(AtReference(image, px, py), kBlack, 20)) ++lit;
      }
    }
    return lit;
  }

  engine::Canvas& canvas_;
};

TEST_F(UiDrawing, ImagesFillTheirRectsAndTheirFills) {
  Image("Panel", {20, 20}, {200, 200}, {1, 0, 0, 1});
  auto& bar = Image("Bar", {300, 40}, {400, 80}, {0, 1, 0, 1});
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  auto& sprite = Image("Sprite", {300, 200}, {200, 100}, {0, 0, 1, 1});
  sprite.sprite = "art/shapes/square.svg";  // plain white, tinted blue
  sprite.fillMethod = engine::FillMethod::Vertical;
  sprite.fillAmount = 0.5f;  // from the bottom
  auto& ring = Image("Ring", {200, 500}, {400, 400}, {1, 1, 0, 1});
  ring.fillMethod = engine::FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.fillAmount = 0.25f;
  ring.fillInnerRatio = 0.5f;
  auto& aspect = Image("Aspect", {20, 1000}, {400, 300}, {1, 1, 1, 1});
  aspect.sprite = "art/shapes/arrow.svg";  // 64 x 32: 400 x 200 in the middle of the rect
  aspect.preserveAspect = true;

  const engine::Image frame = Frame();
  EXPECT_RGBA(AtReference(frame, 120, 120), Rgba{255, 0, 0, 255});
  EXPECT_RGBA(AtReference(frame, 240, 120), kBlack);
  EXPECT_RGBA(AtReference(frame, 350, 80), Rgba{0, 255, 0, 255});
  EXPECT_RGBA(AtReference(frame, 650, 80), kBlack);  // past the fill
  EXPECT_RGBA(AtReference(frame, 400, 280), Rgba{0, 0, 255, 255});
  EXPECT_RGBA(AtReference(frame, 400, 220), kBlack);  // the top half is cut off
  // The ring: its top-right quarter only, and never its hole.
  EXPECT_RGBA(AtReference(frame, 400 + 105, 700 - 105), Rgba{255, 255, 0, 255});
  EXPECT_RGBA(AtReference(frame, 400 - 105, 700 - 105), kBlack);
  EXPECT_RGBA(AtReference(frame, 400 + 105, 700 + 105), kBlack);
  EXPECT_RGBA(AtReference(frame, 410, 690), kBlack);
  // Aspect kept: 400 x 200 from y 1050; the shaft is blue, the rect's top strip stays empty.
  EXPECT_RGBA(AtReference(frame, 100, 1150), Rgba{0, 0, 255, 255});
  EXPECT_RGBA(AtReference(frame, 100, 1020), kBlack);

  // Nothing of an empty fill is drawn (an empty clip must not turn into no clip).
  sprite.fillAmount = 0;
  EXPECT_RGBA(AtReference(Frame(), 400, 280), kBlack);
}

TEST_F(UiDrawing, LabelsDrawOutlinedTextInsideTheirRect) {
  auto& label = Make("Title", {100, 100}, {550, 160}).AddComponent<engine::Label>();
  label.text = "HIT";
  label.fontSize = 120;
  label.font = "bold";
  label.color = {1, 1, 1, 1};
  label.outlineWidth = 8;
  label.outlineColor = {1, 0, 0, 1};
  const engine::Image frame = Frame();
  EXPECT_GT(Lit(frame, 100, 100, 550, 160), 200);
  EXPECT_EQ(Lit(frame, 0, 300, 750, 300), 0);
  // White fill and red outline are both there.
  bool white = false, red = false;
  for (float y = 100; y < 260; y += 2) {
    for (float x = 100; x < 650; x += 2) {
      const Rgba c = AtReference(frame, x, y);
      white = white || render_test::Near(c, {255, 255, 255, 255}, 30);
      red = red || render_test::Near(c, {255, 0, 0, 255}, 30);
    }
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(red);

  // Left-aligned text starts at the rect's left edge.
  label.alignment = engine::TextAlign::Left;
  label.outlineWidth = 0;
  const engine::Image left = Frame();
  EXPECT_GT(Lit(left, 100, 100, 60, 160), 0);
  EXPECT_EQ(Lit(left, 0, 100, 96, 160), 0);

  // Best fit shrinks a long text to its rect.
  label.text = "A MUCH LONGER TITLE THAN FITS";
  label.bestFit = true;
  (void)Frame();
  EXPECT_LT(label.DrawnFontSize(), 120);
  EXPECT_GE(label.DrawnFontSize(), label.minFontSize);
  EXPECT_LE(GetWindow().MeasureText({.text = label.text, .size = label.DrawnFontSize(), .font = "bold"},
                                    engine::DrawSpace::Canvas).x,
            551);
}

// Best fit finds its size in a few measurements, and a label built again with the same text
// and box (a screen shown again) measures nothing.
TEST_F(UiDrawing, BestFitMeasuresAFewSizesAndALabelBuiltAgainNone) {
  const engine::TextCache& texts = GetWindow().GetRasterizer().Texts();
  struct Case {
    const char* text;
    bool wrap;
    int measurements;  // at most; halving the range from 120 to 20 takes nine, plus the full size
  };
  for (const Case& c : {Case{"A MUCH LONGER TITLE THAN FITS", false, 4}, Case{"SIX WORDS THAT WRAP ON LINES", true, 7}}) {
    const auto fit = [&] {
      auto& label = Make("Fit", {100, 100}, {550, 160}).AddComponent<engine::Label>();
      label.text = c.text;
      label.font = "bold";
      label.fontSize = 120;
      label.minFontSize = 20;
      label.wrap = c.wrap;
      label.bestFit = true;
      const std::int64_t before = texts.Measurements();
      (void)Frame();
      const std::int64_t measured = texts.Measurements() - before;
      const engine::Vec2 drawn = GetWindow().MeasureText(
          {.text = label.text, .size = label.DrawnFontSize(), .wrapWidth = c.wrap ? 550.0f : 0, .font = "bold"},
          engine::DrawSpace::Canvas);
      EXPECT_LE(drawn.x, 551) << c.text;
      EXPECT_LE(drawn.y, 161) << c.text;
      EXPECT_LT(label.DrawnFontSize(), 120) << c.text;
      label.GetGameObject().SetActive(false);
      return measured;
    };
    EXPECT_LE(fit(), c.measurements) << c.text;
    EXPECT_EQ(fit(), 0) << c.text;
  }
}

// A screen of best-fit labels starting to fade in: the faint labels' fitting is spread over
// its first frames; a label that is seen is fitted in its first frame.
TEST_F(UiDrawing, FaintLabelsSpreadTheirFittingOverTheFirstFrames) {
  const engine::TextCache& texts = GetWindow().GetRasterizer().Texts();
  std::vector<engine::Label*> labels;
  for (int i = 0; i < 10; ++i) {
    auto& label = Make("Faint", {100, 100.0f + 110 * static_cast<float>(i)}, {550, 100}).AddComponent<engine::Label>();
    label.text = "A TITLE TOO LONG TO FIT " + std::to_string(i);
    label.font = "bold";
    label.fontSize = 120;
    label.minFontSize = 20;
    label.bestFit = true;
    label.color = {1, 1, 1, 0.1f};
    labels.push_back(&label);
  }
  const std::int64_t before = texts.Measurements();
  (void)Frame();
  EXPECT_LE(texts.Measurements() - before, engine::TextCache::kWaitingMeasurementsPerFrame + 4);
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const engine::Label* l) { return l->DrawnFontSize() == 0; }));
  for (int frame = 0; frame < 10; ++frame) (void)Frame();
  for (const engine::Label* label : labels) EXPECT_GT(label->DrawnFontSize(), 0) << label->text;
  auto& seen = Make("Seen", {100, 100}, {550, 100}).AddComponent<engine::Label>();
  seen.text = "ANOTHER TITLE TOO LONG TO FIT";
  seen.font = "bold";
  seen.fontSize = 120;
  seen.minFontSize = 20;
  seen.bestFit = true;
  for (engine::Label* label : labels) label->text += " again";  // all to fit afresh
  (void)Frame();
  EXPECT_GT(seen.DrawnFontSize(), 0);
}

TEST_F(UiDrawing, AnAlphaTweenOnAPanelFadesEveryWidgetBelowIt) {
  GameObject& panel = Make("Panel", {0, 0}, {750, 1334});
  auto& child = Image("Child", {100, 100}, {200, 200}, {1, 1, 1, 1}, &panel);
  auto& grandchild = Image("Grandchild", {300, 0}, {100, 100}, {0, 1, 0, 0.5f}, &child.GetGameObject());
  auto& fade = panel.AddComponent<engine::AlphaTween>();
  fade.from = 0;
  fade.to = 1;
  fade.duration = 1;
  fade.SetFraction(0.5f);
  EXPECT_FLOAT_EQ(child.GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(grandchild.GetColor().a, 0.25f);  // its own alpha is the ceiling
  const engine::Image half = Frame();
  EXPECT_RGBA(AtReference(half, 200, 200), Rgba{128, 128, 128, 255}, 12);
  fade.SetFraction(0);
  EXPECT_RGBA(AtReference(Frame(), 200, 200), kBlack);
  fade.PlayForward();
  headless_.RunSeconds(1.1);
  EXPECT_RGBA(AtReference(Frame(), 200, 200), Rgba{255, 255, 255, 255});

  // A button's pressed tint is laid over the tweened colour, not written into it.
  auto& button = child.GetGameObject().AddComponent<engine::Button>();
  button.SetPressed(true);
  EXPECT_FLOAT_EQ(child.GetColor().r, 1);
  EXPECT_FLOAT_EQ(child.DrawnColor().r, button.pressedColor.r);
}

TEST_F(UiDrawing, AScrollViewClipsItsContentToTheViewport) {
  GameObject& list = Make("List", {100, 300}, {400, 200});
  auto& scroll = list.AddComponent<engine::ScrollView>();
  auto& content = Image("Content", {0, -100}, {400, 800}, {1, 0, 1, 1}, &list);
  scroll.content = &engine::RectTransform::Of(content.GetGameObject());
  scroll.showScrollbars = false;
  const engine::Image frame = Frame();
  EXPECT_RGBA(AtReference(frame, 300, 400), Rgba{255, 0, 255, 255});
  EXPECT_RGBA(AtReference(frame, 300, 280), kBlack);  // above the viewport
  EXPECT_RGBA(AtReference(frame, 300, 520), kBlack);  // below it
}

// The whole way from the window: an SDL mouse press in window pixels reaches the button under
// it, which shows its pressed look in the next frame and clicks on release.
TEST_F(UiDrawing, AMouseClickOnTheWindowClicksTheButtonUnderIt) {
  auto& picture = Image("Play", {100, 100}, {200, 100}, {1, 1, 1, 1});
  auto& button = picture.GetGameObject().AddComponent<engine::Button>();
  button.pressedColor = {0, 0, 1, 1};
  int clicks = 0;
  button.AddListener([&clicks] { ++clicks; });
  const auto mouse = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEBUTTONDOWN, 50 + 150 / 2, 150 / 2);  // reference (150, 150)
  EXPECT_RGBA(AtReference(Frame(), 200, 150), Rgba{0, 0, 255, 255});
  mouse(SDL_MOUSEBUTTONUP, 50 + 160 / 2, 160 / 2);
  EXPECT_RGBA(AtReference(Frame(), 200, 150), Rgba{255, 255, 255, 255});
  EXPECT_EQ(clicks, 1);
}

// The world's sprite and text components draw through the camera (10 units over 1334 px),
// under the UI.
TEST_F(UiDrawing, WorldSpritesAndTextsDrawBelowTheCanvas) {
  GameObject& ball = App().GetWorld().CreateObject("Ball");
  ball.GetTransform().SetPosition({-1, 2, 0});
  auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = "art/shapes/square.svg";
  sprite.size = {1, 1};
  sprite.color = {0, 1, 0, 1};
  GameObject& caption = App().GetWorld().CreateObject("Caption");
  caption.GetTransform().SetPosition({1, -2, 0});
  auto& text = caption.AddComponent<engine::TextMesh>();
  text.text = "OK";
  text.size = 1;
  // A canvas panel over half of the ball.
  Image("Cover", {0, 0}, {375 - 133.4f, 1334}, {1, 0, 0, 1});
  const engine::Image frame = Frame();
  const float ballX = 375 - 133.4f, ballY = 667 - 2 * 133.4f;
  EXPECT_RGBA(AtReference(frame, ballX + 30, ballY), Rgba{0, 255, 0, 255});
  EXPECT_RGBA(AtReference(frame, ballX - 30, ballY), Rgba{255, 0, 0, 255});  // the canvas is on top
  EXPECT_GT(Lit(frame, 375 + 133.4f - 100, 667 + 2 * 133.4f - 70, 200, 140), 20);
  // A bar shrunk to nothing draws nothing.
  sprite.size = {0, 1};
  EXPECT_RGBA(AtReference(Frame(), ballX + 30, ballY), kBlack);
}

}  // namespace
