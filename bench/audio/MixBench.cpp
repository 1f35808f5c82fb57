// Cost of one headless frame's mixer update: rendering 1/60 s (735 frames) on the loop-back
// device with N looping sources (a stereo song and mono effects), against an empty frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"

namespace {

void MixFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "netswish-bench-mix";
  engine::AppSettings settings;
  settings.headless = true;
  settings.dataDir = data;
  settings.logToFile = false;
  {
    engine::App app(settings);
    (void)engine::Audio::Get();
    auto song = engine::AudioClip::FromPcm("song", std::vector<std::int16_t>(2 * 10 * 44100, 100), 2, 44100);
    auto effect = engine::AudioClip::FromPcm("effect", std::vector<std::int16_t>(44100 / 4, 100), 1, 44100);
    std::vector<engine::AudioSource> sources;
    for (int i = 0; i < state.range(0); ++i) {
      sources.emplace_back(engine::AudioSourceSettings{.clip = i == 0 ? song : effect, .loop = true});
      sources.back().Play();
    }
    app.RunFrame();
    for (auto _ : state) app.RunFrame();
    state.counters["sources"] = static_cast<double>(state.range(0));
    sources.clear();
    app.Shutdown();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(MixFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(33)->Unit(benchmark::kMicrosecond);

// Handing a decoded 3-minute stereo song to OpenAL (done on the main thread when a source
// first takes the clip).
void UploadSong(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "netswish-bench-upload";
  engine::AppSettings settings;
  settings.headless = true;
  settings.dataDir = data;
  settings.logToFile = false;
  {
    engine::App app(settings);
    engine::AudioSource source;
    const std::vector<std::int16_t> pcm(2 * 180 * 44100, 100);
    for (auto _ : state) {
      state.PauseTiming();
      auto song = engine::AudioClip::FromPcm("song", pcm, 2, 44100);
      state.ResumeTiming();
      source.SetClip(song);
      state.PauseTiming();
      source.SetClip(nullptr);
      song.reset();
      state.ResumeTiming();
    }
    app.Shutdown();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(UploadSong)->Unit(benchmark::kMillisecond);

}  // namespace
