// Frame cost of the drawing path in the off-screen software target (the slowest renderer the
// game runs on): many sprites and labels per frame, as a busy run draws them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/ScratchDir.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/window/Window.h"

namespace {

// An App with a throw-away data folder and an off-screen window of the given size.
class Scene {
 public:
  Scene(int width, int height) {
    engine::Log::SetVerbosity(engine::LogVerbosity::Error);
    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = dataDir_.Path();
    settings.logToFile = false;
    app_ = std::make_unique<engine::App>(settings);
    window_ = &app_->AddSubsystem<engine::Window>(*app_, engine::WindowSettings{.width = width, .height = height, .offscreen = true});
  }
  engine::Window& GetWindow() { return *window_; }
  void Frame() {
    window_->Render();
    window_->Present();
  }

 private:
  bench_support::ScratchDir dataDir_;  // outlives the app
  std::unique_ptr<engine::App> app_;
  engine::Window* window_ = nullptr;
};

void SubmitSprites(engine::Painter& painter, int count, int frame, bool turned = true) {
  for (int i = 0; i < count; ++i) {
    const float x = -2.6f + static_cast<float>(i % 40) * 0.13f;
    const float y = -4.8f + static_cast<float>(i / 40) * 0.38f;
    painter.DrawSprite({.file = "art/shapes/disc.svg", .center = {x, y}, .size = {0.4f, 0.4f},
                        .rotation = turned ? static_cast<float>((i * 7 + frame * 3) % 360) : 0.0f},
                       {.layer = 1});
  }
}

void SubmitTexts(engine::Painter& painter, int count, int frame, bool changing) {
  for (int i = 0; i < count; ++i) {
    const int value = changing ? frame * count + i : i;
    painter.DrawText({.text = engine::Concat("Score ", value), .position = {60.0f + (i % 5) * 140, 40.0f + (i / 5) * 62},
                      .size = 30, .align = engine::TextAlign::Left, .outline = i % 4 == 0 ? 2.0f : 0.0f},
                     {.space = engine::DrawSpace::Canvas, .layer = 100});
  }
}

// 1,000 rotated SVG sprites and 100 unchanged labels per frame.
void BM_SpritesAndTexts(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine::Painter& painter = scene.GetWindow().GetPainter();
  int frame = 0;
  for (auto _ : state) {
    SubmitSprites(painter, 1000, frame);
    SubmitTexts(painter, 100, frame, false);
    scene.Frame();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * 1100);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpritesAndTexts)->Args({450, 800})->Args({750, 1334})->Unit(benchmark::kMillisecond);

// The same sprites upright: the software renderer copies them as rectangles.
void BM_UprightSprites(benchmark::State& state) {
  Scene scene(450, 800);
  engine::Painter& painter = scene.GetWindow().GetPainter();
  for (auto _ : state) {
    SubmitSprites(painter, 1000, 0, false);
    scene.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UprightSprites)->Unit(benchmark::kMillisecond);

// The worst case for the text cache: all 100 labels change every frame.
void BM_ChangingTexts(benchmark::State& state) {
  Scene scene(450, 800);
  engine::Painter& painter = scene.GetWindow().GetPainter();
  int frame = 0;
  for (auto _ : state) {
    SubmitTexts(painter, 100, frame, true);
    scene.Frame();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ChangingTexts)->Unit(benchmark::kMillisecond);

// Shapes through SDL_RenderGeometry: 1,000 circles and 1,000 rounded rects.
void BM_Shapes(benchmark::State& state) {
  Scene scene(450, 800);
  engine::Painter& painter = scene.GetWindow().GetPainter();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const engine::Vec2 p{-2.6f + static_cast<float>(i % 40) * 0.13f, -4.8f + static_cast<float>(i / 40) * 0.38f};
      painter.FillCircle({.center = p, .radius = 0.15f, .color = {1, 0.5f, 0, 0.8f}});
      painter.FillRect({.center = p, .size = {0.3f, 0.2f}, .color = {0, 0.4f, 1, 0.5f}, .cornerRadius = 0.05f});
    }
    scene.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Shapes)->Unit(benchmark::kMillisecond);

}  // namespace
