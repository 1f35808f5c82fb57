// Analytics on the main thread: one game event with six parameters routed to the engine's
// analytics and Firebase with the debug echo off (the goal is under 5 µs), and the worker's
// write of 1,000 buffered events in one transaction.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/support/ScratchDir.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "platform/services/DesktopServices.h"
#include "services/AnalyticService.h"
#include "services/DesktopFirebaseServices.h"
#include "services/FirebaseManager.h"

namespace {

// Settings shared by the benchmark's App: no display, no log file, and all data kept in the folder
// that the caller owns.
engine::AppSettings Headless(const std::filesystem::path& dir) {
  engine::AppSettings settings;
  settings.headless = true;
  settings.dataDir = dir;
  settings.logToFile = false;
  return settings;
}

void BM_LogEventSixParametersTwoBackEnds(benchmark::State& state) {
  const bench_support::ScratchDir dir;
  // Without this check an empty path would become the data folder of both the App and the desktop
  // services.
  if (!dir.Made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  engine::App app(Headless(dir.Path()));
  auto& desktop = app.AddSubsystem<platform::DesktopServices>(
      app, platform::DesktopServicesSettings{.dataDir = dir.Path(), .settings = [] { return &engine::SettingsStore::Instance(); }});
  app.GetWorld().Services().Provide<platform::DesktopServices>(desktop);
  // Built from the desktop services, so those have to be added first. It is registered under the
  // FirebaseServices type rather than its concrete class.
  app.GetWorld().Services().Emplace<FirebaseServices, DesktopFirebaseServices>(desktop);
  // Firebase Analytics started, as after the start-up's dependency check.
  FirebaseManager* firebase = FirebaseManager::Instance();
  firebase->Services()->SetAnalyticsCollectionEnabled(true);
  firebase->isFirebaseAnalyticInitSuccess = true;
  AnalyticService* service = AnalyticService::Instance();
  service->isShowDebugLog = false;

  // The game's events reuse one map, as AnalyticControl does.
  AnalyticParams params;
  std::int32_t level = 0;
  for (auto _ : state) {
    // Emptying the reused map gives each event exactly the six parameters below, whatever the
    // previous pass left in it.
    params.Clear();
    params.Add("song_id", std::string("neon_driveway"));
    params.Add("song_name", std::string("Neon Driveway_Kite Arcade"));
    // Cycles through 0 to 45, so consecutive events differ in this value. The 47th event sends 0
    // again.
    params.Add("level", level++ % 46);
    params.Add("item_source", ToAnalytic(Item_Source::Songlist));
    params.Add("unlock", ToAnalytic(UnlockType::Default));
    params.Add("Params", std::int32_t{5});
    service->LogEvent("song_start", params, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEventSixParametersTwoBackEnds)->Unit(benchmark::kMicrosecond);

void BM_FlushThousandEvents(benchmark::State& state) {
  const bench_support::ScratchDir dir;
  if (!dir.Made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // Declared after the folder, so the store is destroyed first and its file is no longer in use
  // when the folder is removed.
  platform::EventStore store(platform::EventStoreSettings{.file = dir / "events.db"});
  // Built once outside the loop, which keeps the cost of making the JSON out of the figures. An
  // ordered_json keeps its keys in insertion order.
  const nlohmann::ordered_json params{{"song_id", "neon_driveway"}, {"song_name", "Neon Driveway_Kite Arcade"},
                                      {"level", 1},   {"item_source", "Songlist"},
                                      {"unlock", "Default"}, {"Params", 5}};
  for (auto _ : state) {
    // Recording the 1,000 events happens with the clock stopped, so only the Flush below is
    // measured.
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) store.Record("engine", "event", "song_start", params);
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.Flush());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
// The library normally picks the count from the measured time, which would leave out the paused
// recording and could make runs very long. The fixed count bounds the work at 200 x 1,000 =
// 200,000 events.
BENCHMARK(BM_FlushThousandEvents)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
