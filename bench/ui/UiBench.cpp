// Cost of the UI toolkit on a screen like the song list: a scroll view holding 46 entries of
// a picture, three labels, three star images and a button each. Measured: walking, laying
// out and submitting the tree (CPU only), raycasting a pointer, and whole frames drawn into
// the off-screen software target.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/ScratchDir.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/window/Window.h"

namespace {

constexpr int kEntries = 46;

// Puts both anchors and the pivot on the same corner, so the position is an offset from that
// corner and the size does not stretch with the parent.
engine::RectTransform& Place(engine::GameObject& o, engine::Vec2 at, engine::Vec2 size) {
  auto& rect = engine::RectTransform::Of(o);
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return rect;
}

// Builds the song list once in its constructor and hands out the canvas or the App for a benchmark
// to drive. Each entry is 8 objects (itself, three labels, three stars and a button), so 46
// entries make 368, plus the canvas, the list and the content.
class SongList {
 public:
  explicit SongList(bool window) {
    engine::Log::SetVerbosity(engine::LogVerbosity::Error);
    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = dataDir_.Path();
    settings.logToFile = false;
    app_ = std::make_unique<engine::App>(settings);
    // Without a window the App has no drawing target of its own, and the benchmark calls the
    // canvas directly. With one, RunFrame includes the software drawing.
    if (window) {
      window_ = &app_->AddSubsystem<engine::Window>(*app_, engine::WindowSettings{.width = 450, .height = 800, .offscreen = true});
    }
    engine::World& world = app_->GetWorld();
    auto& canvasObject = world.CreateObject("Canvas");
    canvas_ = &canvasObject.AddComponent<engine::Canvas>();
    auto& list = world.CreateObject("List", &canvasObject);
    Place(list, {0, 200}, {750, 1000});
    list.AddComponent<engine::UiImage>().color = engine::Color::Hex(0x202840);
    auto& scroll = list.AddComponent<engine::ScrollView>();
    auto& content = world.CreateObject("Content", &list);
    auto& contentRect = engine::RectTransform::Of(content);
    // The anchors span the parent's full width but no height, and the zero sizeDelta adds nothing
    // to either.
    contentRect.anchorMin = {0, 0};
    contentRect.anchorMax = {1, 0};
    contentRect.pivot = {0.5f, 0};
    contentRect.sizeDelta = {};
    auto& grid = content.AddComponent<engine::GridLayout>();
    // One column of 46 cells with 45 gaps needs 46 x 160 + 45 x 12 = 7,900 units, against a list
    // 1,000 high, so only about six entries fit in view at a time.
    grid.cellSize = {700, 160};
    grid.spacing = {0, 12};
    grid.columns = 1;
    grid.centerRows = true;
    // A plain pointer to a component of the Content object, which the world keeps.
    scroll.content = &contentRect;
    for (int i = 0; i < kEntries; ++i) {
      auto& entry = world.CreateObject("Entry", &content);
      entry.AddComponent<engine::UiImage>().color = engine::Color::Hex(0x3050a0);
      // Captures the current entry by reference, so each label made through it becomes a child of
      // that entry.
      const auto label = [&](const char* name, engine::Vec2 at, std::string text, float size) {
        auto& l = world.CreateObject(name, &entry).AddComponent<engine::Label>();
        Place(l.GetGameObject(), at, {400, 50});
        l.text = std::move(text);
        l.fontSize = size;
        l.alignment = engine::TextAlign::Left;
        l.outlineWidth = 2;
      };
      label("Title", {20, 10}, engine::Concat("Song number ", i), 40);
      label("Artist", {20, 60}, "Some artist", 28);
      label("Score", {20, 105}, engine::Concat(i * 1234), 28);
      for (int s = 0; s < 3; ++s) {
        auto& star = world.CreateObject("Star", &entry).AddComponent<engine::UiImage>();
        // The stars start at x 440, 490 and 540, each 44 wide, which leaves gaps of 6.
        Place(star.GetGameObject(), {440.0f + s * 50.0f, 20}, {44, 44});
        star.sprite = "art/shapes/disc.svg";
      }
      auto& play = world.CreateObject("Play", &entry);
      Place(play, {560, 50}, {120, 60});
      play.AddComponent<engine::UiImage>().color = engine::Color::Hex(0x40c060);
      play.AddComponent<engine::Button>();
    }
    // Runs one frame before any timing, so first-frame work stays out of the measured loops.
    app_->RunFrame();
  }

  engine::Canvas& GetCanvas() { return *canvas_; }
  engine::App& GetApp() { return *app_; }

 private:
  bench_support::ScratchDir dataDir_;  // outlives the app
  std::unique_ptr<engine::App> app_;
  engine::Window* window_ = nullptr;
  // Not owned: the canvas belongs to the App's world and stays valid only as long as app_ does.
  engine::Canvas* canvas_ = nullptr;
};

// Draws into a painter of its own with no window behind it, so commands are collected but not
// rendered.
void BM_UiWalkLayoutSubmit(benchmark::State& state) {
  SongList list(false);
  engine::Painter painter;
  for (auto _ : state) {
    list.GetCanvas().Draw(painter, nullptr);
    benchmark::DoNotOptimize(painter.Pending().Commands().size());
    // Drops the collected commands; otherwise they would pile up and each pass would work on a
    // longer list than the last.
    painter.Clear();
  }
}
BENCHMARK(BM_UiWalkLayoutSubmit)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  SongList list(false);
  float y = 0;
  for (auto _ : state) {
    // Moves the pointer down in steps of 37 so that the casts meet different parts of the tree. It
    // goes 37, 74 and so on up to 1,369, the first value above 1,334, then back to 0: a cycle of
    // 38 casts.
    y = y > 1334 ? 0 : y + 37;
    // The fixed x of 620 is inside the 560 to 680 span that the Play buttons take up within an
    // entry.
    benchmark::DoNotOptimize(list.GetCanvas().Raycast({620, y}));
  }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

// A whole frame of the App: input, the scroll view's step, the canvas, software drawing.
void BM_UiFrameSoftware(benchmark::State& state) {
  SongList list(true);
  // The constructor has already run one frame, so the loop times the later ones.
  for (auto _ : state) list.GetApp().RunFrame();
}
BENCHMARK(BM_UiFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
