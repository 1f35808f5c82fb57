// Importing a four-minute MP3, as a player would: the whole import (decode, onsets and tempo,
// chart, its checks and encryption; an MP3 at 44.1 kHz is kept as it is), and its steps. The
// music is two of the build's own songs back to back, trimmed to 240 s and encoded once, so
// the figure is on real mixes. Each runs on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "engine/storage/DataFiles.h"
#include "tools/import/AudioCharter.h"
#include "tools/import/AudioFileDecoder.h"
#include "tools/import/OnsetFinder.h"
#include "tools/import/SongImporter.h"
#include "tools/songs/Mp3Decoder.h"
#include "tools/songs/Mp3Encoder.h"

namespace {

constexpr double kSeconds = 240;

// Builds the music on the first call and returns the same bytes afterwards. The benchmarks call it
// before their timed loops, so reading, joining and encoding the songs is never part of a figure.
const std::vector<std::uint8_t>& FourMinuteMp3() {
  static const std::vector<std::uint8_t> mp3 = [] {
    songs::StereoBuffer joined;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(NETSWISH_SERVER_DIR) + "/hoopwave")) {
      if (e.path().extension() == ".mp3") files.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the same files give the same music on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      // Stops once enough is joined: songs of 150 s and 130 s make 280 s, and a third is not
      // decoded.
      if (joined.Frames() >= kSeconds * songs::kSampleRate) break;
      songs::StereoBuffer song;
      std::string error;
      // A file that fails to decode is passed over and the next one fills its place.
      if (!songs::Mp3Decoder::Decode(engine::ReadFileBytes(file).bytes, song, error)) continue;
      joined.left.insert(joined.left.end(), song.left.begin(), song.left.end());
      joined.right.insert(joined.right.end(), song.right.begin(), song.right.end());
    }
    // Cuts the surplus, but never lengthens: with too little music the result is simply shorter
    // than kSeconds. Both channels get the same length.
    const auto frames = std::min(joined.Frames(), static_cast<size_t>(kSeconds * songs::kSampleRate));
    joined.left.resize(frames);
    joined.right.resize(frames);
    std::vector<std::uint8_t> out;
    std::string error;
    (void)songs::Mp3Encoder::Encode(joined, 4, out, error);
    return out;
  }();
  return mp3;
}

void ImportFourMinuteMp3(benchmark::State& state) {
  const auto& mp3 = FourMinuteMp3();
  song_import::ImportRequest request{.fileName = "four-minutes.mp3", .bytes = mp3};
  for (auto _ : state) {
    song_import::ImportedSong song;
    // The song and error are new in each iteration, so no import starts with the results of the
    // one before.
    std::string error;
    if (!song_import::SongImporter::Import(request, song, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(song.content.data());
  }
  state.counters["song_seconds"] = kSeconds;
}
// A fixed count of three, instead of letting the library choose how often to repeat such a long
// run.
BENCHMARK(ImportFourMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

void DecodeFourMinuteMp3(benchmark::State& state) {
  const auto& mp3 = FourMinuteMp3();
  // The decoded audio is a temporary, so freeing its buffers is timed along with the decoding.
  for (auto _ : state) benchmark::DoNotOptimize(song_import::AudioFileDecoder::Decode(mp3, song_import::MusicFileKind::Mp3).audio.left.data());
}
BENCHMARK(DecodeFourMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

void OnsetsOfFourMinutes(benchmark::State& state) {
  // Decoded ahead of the loop, so the figure covers the onset search alone.
  const songs::StereoBuffer audio = song_import::AudioFileDecoder::Decode(FourMinuteMp3(), song_import::MusicFileKind::Mp3).audio;
  for (auto _ : state) benchmark::DoNotOptimize(song_import::OnsetFinder::Find(audio).onsets.size());
}
BENCHMARK(OnsetsOfFourMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

void ChartFourMinutes(benchmark::State& state) {
  const songs::StereoBuffer audio = song_import::AudioFileDecoder::Decode(FourMinuteMp3(), song_import::MusicFileKind::Mp3).audio;
  // The charter needs both the audio and its onsets; making them here keeps those two steps out of
  // its time.
  const song_import::OnsetFindings findings = song_import::OnsetFinder::Find(audio);
  for (auto _ : state) {
    song_import::AudioChart chart;
    std::string error;
    if (!song_import::AudioCharter::Make(audio, findings, chart, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(chart.chart.bands[1].size());
  }
}
BENCHMARK(ChartFourMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
