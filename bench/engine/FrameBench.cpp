// Cost of one frame of the loop with many live objects: the floor every game frame pays.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/scene/GameObject.h"

namespace {

// Overrides both update hooks, so a frame pays for calling into each object; ticks adds up the two
// kinds of call.
class Idle : public engine::Component {
 protected:
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }

 public:
  long ticks = 0;
};

void EmptyFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "netswish-bench-frame";
  engine::AppSettings settings;
  settings.headless = true;
  settings.clock.simulated = true;
  settings.dataDir = data;
  settings.logToFile = false;
  engine::App app(settings);
  for (int i = 0; i < state.range(0); ++i) {
    auto& object = app.GetWorld().CreateObject("object");
    object.AddComponent<Idle>();
    // Every tenth object gets a child without an Idle: 1,000 objects make 100 children, 1,100 in
    // all.
    if (i % 10 == 0) app.GetWorld().CreateObject("child", &object);
  }
  app.RunFrame();  // starts
  for (auto _ : state) app.RunFrame();
  // Counts only the objects with an Idle, so the rate per item leaves the children out.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  app.Shutdown();
  std::filesystem::remove_all(data);
}
BENCHMARK(EmptyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
