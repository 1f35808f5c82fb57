// 200 dynamic circles tumbling in a closed box for 1,000 physics steps: the cost of the
// physics world (sync, Box2D step, write-back, callbacks) per step, reported as steps/s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace {

// Every ball listens, so the callback dispatch is part of the cost.
class Counter : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  long hits = 0;
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++hits; }
};

void CirclesInABox(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "netswish-bench-physics";
  const int circles = static_cast<int>(state.range(0));
  constexpr int kSteps = 1000;
  long hits = 0;
  for (auto _ : state) {
    // Building the world is not timed; the clock runs only around the steps.
    state.PauseTiming();
    {
      engine::AppSettings settings;
      settings.headless = true;
      settings.dataDir = data;
      settings.logToFile = false;
      settings.clock.simulatedFrameTime = 0.02;  // one physics step per frame
      // Held by pointer so that the world can be torn down at a chosen point, while the clock is
      // stopped.
      auto app = std::make_unique<engine::App>(settings);
      engine::World& world = app->GetWorld();
      // Five points, the last equal to the first, close the outline of a box 10 wide and 10 high.
      world.CreateObject("box").AddComponent<engine::EdgeCollider2D>(
          std::vector<engine::Vec2>{{-5, 10}, {-5, 0}, {5, 0}, {5, 10}, {-5, 10}});
      std::vector<Counter*> counters;
      for (int i = 0; i < circles; ++i) {
        engine::GameObject& ball = world.CreateObject("ball");
        // Rows of 20, 0.45 apart, leave 0.05 between circles of radius 0.2, so none overlap at the
        // start. Circle 199 sits at (4.05, 4.55); the box has room for 21 rows, 420 circles.
        ball.GetTransform().SetPosition({-4.5f + 0.45f * static_cast<float>(i % 20), 0.5f + 0.45f * static_cast<float>(i / 20), 0});
        auto& body = ball.AddComponent<engine::Rigidbody2D>();
        // Spreads the speeds without random numbers, from -5 to 5 across and 0 to 6 up: circle 3
        // gets (5, 2).
        body.SetVelocity({static_cast<float>((i * 7) % 11) - 5.0f, static_cast<float>((i * 3) % 7)});
        ball.AddComponent<engine::CircleCollider2D>(0.2f, engine::ColliderDef{.bounciness = 0.6f});
        counters.push_back(&ball.AddComponent<Counter>());
      }
      state.ResumeTiming();
      for (int s = 0; s < kSteps; ++s) app->RunFrame();
      state.PauseTiming();
      // The counters belong to the world's objects, so they are read before the app is destroyed.
      for (const Counter* c : counters) hits += c->hits;
      app.reset();
    }
    // The library expects a running clock when an iteration ends.
    state.ResumeTiming();
  }
  // The value is per iteration; the library multiplies it by the iterations and divides by the
  // time, so 0.5 s per iteration reads as 2,000 steps/s.
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["hits_per_run"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  std::filesystem::remove_all(data);
}
BENCHMARK(CirclesInABox)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
