// The player record: writing and reading its JSON, and a whole durable save (every change
// of the record that must survive is followed by one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/ScratchDir.h"
#include "engine/core/App.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"

namespace {

// A well-played record: every song played once.
UserData PlayedRecord() {
  UserData record = UserData::NewRecord();
  for (int i = 0; i < GameData::SongCount(); ++i) record.ResultPlay(i, 1000 + i * 37, i % 4, 90.5f + i);
  record.coin = 1234;
  return record;
}

void BM_RecordToJson(benchmark::State& state) {
  const UserData record = PlayedRecord();
  for (auto _ : state) benchmark::DoNotOptimize(record.ToJson());
}
BENCHMARK(BM_RecordToJson);

void BM_RecordFromJson(benchmark::State& state) {
  const std::string text = PlayedRecord().ToJson();
  for (auto _ : state) benchmark::DoNotOptimize(UserData::FromJson(text));
}
BENCHMARK(BM_RecordFromJson);

void BM_GameDataSave(benchmark::State& state) {
  const bench_support::ScratchDir dir;
  if (!dir.Made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = dir.Path();
    settings.logToFile = false;
    engine::App app(settings);
    GameData::Load();
    *GameData::userData = PlayedRecord();
    for (auto _ : state) {
      ++GameData::userData->countPlay;
      benchmark::DoNotOptimize(GameData::Save());
    }
  }
}
BENCHMARK(BM_GameDataSave)->Unit(benchmark::kMicrosecond);

}  // namespace
