// What starting a two-minute song costs, split into the work a worker does (reading it into
// a clip) and what the main thread does when the song starts playing. The whole-clip way
// decodes every sample and hands them to OpenAL in one buffer; a streamed clip decodes once
// to learn its length, keeps nothing, and starts with one short chunk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/audio/BenchSongEncoder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/core/App.h"

namespace {

// Two minutes of chords and noise bursts, encoded as the songs are (VBR, LAME header).
const std::shared_ptr<const std::vector<std::uint8_t>>& Song() {
  static const auto song = std::make_shared<const std::vector<std::uint8_t>>(EncodeBenchSong(120));
  return song;
}

// A headless App with its loop-back audio, for a source to play on.
struct Player {
  Player() {
    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = data;
    settings.logToFile = false;
    app = std::make_unique<engine::App>(settings);
    (void)engine::Audio::Get();
  }
  ~Player() {
    app->Shutdown();
    app.reset();
    std::filesystem::remove_all(data);
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "netswish-bench-song-start";
  std::unique_ptr<engine::App> app;
};

// The worker's part: the whole song decoded into memory, or opened as a stream.
void SongStartRead(benchmark::State& state) {
  const bool streamed = state.range(0) != 0;
  (void)Song();  // encoded once, before the timing
  for (auto _ : state) {
    const engine::Mp3DecodeResult result =
        streamed ? engine::Mp3Decoder::Open(Song(), "song") : engine::Mp3Decoder::Decode(*Song(), "song");
    if (!result.clip) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.clip.get());
  }
}
BENCHMARK(SongStartRead)->Arg(0)->Arg(1)->ArgNames({"streamed"})->Unit(benchmark::kMillisecond);

// The main thread's part: the clip set on a source and played (the whole clip's samples
// handed to OpenAL, or the stream's first chunk decoded and queued).
void SongStartPlay(benchmark::State& state) {
  const bool streamed = state.range(0) != 0;
  Player player;
  const engine::Mp3DecodeResult read =
      streamed ? engine::Mp3Decoder::Open(Song(), "song") : engine::Mp3Decoder::Decode(*Song(), "song");
  if (!read.clip) {
    state.SkipWithError(read.error.c_str());
    return;
  }
  engine::AudioSource source;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh clip every time: a whole clip's buffer is made the first time it is played.
    const engine::Mp3DecodeResult clip =
        streamed ? engine::Mp3Decoder::Open(Song(), "song") : engine::Mp3Decoder::Decode(*Song(), "song");
    state.ResumeTiming();
    source.SetClip(clip.clip);
    source.Play();
    state.PauseTiming();
    source.SetClip(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(SongStartPlay)->Arg(0)->Arg(1)->ArgNames({"streamed"})->Unit(benchmark::kMillisecond);

}  // namespace
