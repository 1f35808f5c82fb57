// Cost of the effects per frame: simulating and submitting 20 full emitters (4,000
// particles) and 20 trails of a moving object, without the window's rasterising.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

void ParticlesAndTrails(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "netswish-bench-effects";
  engine::AppSettings settings;
  settings.headless = true;
  settings.dataDir = data;
  settings.logToFile = false;
  engine::App app(settings);
  std::vector<engine::ParticleEmitter*> emitters;
  std::vector<engine::TrailRenderer*> trails;
  std::vector<engine::GameObject*> movers;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& fx = app.GetWorld().CreateObject("fx");
    // 400 particles a second living 0.5 s settle at 200, exactly the cap, so each emitter stays
    // full without outgrowing its pool.
    emitters.push_back(&fx.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
        .rateOverTime = 400, .lifetime = {0.5f, 0.5f}, .gravityScale = 1, .maxParticles = 200}));
    engine::GameObject& ball = app.GetWorld().CreateObject("ball");
    trails.push_back(&ball.AddComponent<engine::TrailRenderer>(engine::TrailSettings{.time = 0.5, .minVertexDistance = 0}));
    movers.push_back(&ball);
  }
  for (int i = 0; i < 60; ++i) app.RunFrame();  // fill the pools
  engine::Painter painter;
  size_t draws = 0;
  for (auto _ : state) {
    // Moved before the frame runs, so that frame's update already sees the new position; a ball at
    // rest would give its trail no new path to draw.
    for (engine::GameObject* ball : movers) ball->GetTransform().Translate({0.05f, 0.01f, 0});
    app.RunFrame();  // simulates (no window: nothing is submitted there)
    for (const auto* e : emitters) e->Draw(painter);
    for (const auto* t : trails) t->Draw(painter);
    // Counted before Clear and summed over all iterations; the counter below divides by their
    // number.
    draws += painter.Pending().Commands().size();
    // Without this the painter would keep the commands of earlier iterations, and both the count
    // and the work would grow with the run.
    painter.Clear();
  }
  state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
  // The app uses the data folder, so it is shut down before the folder is deleted.
  app.Shutdown();
  std::filesystem::remove_all(data);
}
BENCHMARK(ParticlesAndTrails)->Unit(benchmark::kMicrosecond);

}  // namespace
