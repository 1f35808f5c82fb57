// The song builder's own steps on a catalogue song (FluidSynth and LAME are timed by the
// build itself: see `netswish-content build`).
#include <benchmark/benchmark.h>

#include "tools/songs/AlignmentCheck.h"
#include "tools/songs/OnsetMap.h"
#include "tools/songs/Charter.h"
#include "tools/songs/Composer.h"
#include "tools/songs/MidiWriter.h"

namespace {

const songs::SongDescription& Song() {
  static const songs::SongDescription song =
      *songs::LoadSongDescription(std::string(NETSWISH_SONGS_DIR) + "/static_bloom.json").song;
  return song;
}

void ComposeSong(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(songs::Composer::Compose(Song(), error));
}
BENCHMARK(ComposeSong)->Unit(benchmark::kMillisecond);

void ChartSong(benchmark::State& state) {
  std::string error;
  auto a = songs::Composer::Compose(Song(), error);
  for (auto _ : state) {
    auto chart = songs::Charter::Make(*a);
    benchmark::DoNotOptimize(songs::Charter::WriteMidi(chart, *a, "x"));
  }
}
BENCHMARK(ChartSong)->Unit(benchmark::kMillisecond);

// The onsets of a two-minute stereo signal, and the check of 400 notes against them.
void AlignmentCheckTwoMinutes(benchmark::State& state) {
  songs::StereoBuffer audio;
  audio.left.assign(120 * songs::kSampleRate, 0.0f);
  std::vector<double> notes;
  for (int i = 0; i < 400; ++i) {
    double t = 2.0 + i * 0.29;
    notes.push_back(t);
    size_t at = static_cast<size_t>(t * songs::kSampleRate);
    for (size_t k = 0; k < 2000; ++k) audio.left[at + k] = (k % 7 < 3 ? 0.5f : -0.5f) * (1.0f - k / 2000.0f);
  }
  audio.right = audio.left;
  for (auto _ : state) {
    const songs::OnsetMap onsets(audio);
    benchmark::DoNotOptimize(songs::AlignmentCheck::Run(onsets, notes));
  }
}
BENCHMARK(AlignmentCheckTwoMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
