// MP3 decoding speed, in seconds of audio per CPU second (the "audio_x" counter).
// NETSWISH_BENCH_MP3=FILE decodes that file (compare-decode.sh makes one and times the mpg123
// program on it); otherwise a 60 s stereo song is encoded here first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/audio/BenchSongEncoder.h"
#include "engine/audio/Mp3Decoder.h"

namespace {

std::vector<std::uint8_t> Input() {
  if (const char* file = std::getenv("NETSWISH_BENCH_MP3")) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return EncodeBenchSong(60);
}

void DecodeMp3(benchmark::State& state) {
  static const std::vector<std::uint8_t> mp3 = Input();
  double audioSeconds = 0;
  for (auto _ : state) {
    const engine::Mp3DecodeResult result = engine::Mp3Decoder::Decode(mp3, "bench");
    if (!result.clip) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    audioSeconds = result.clip->Length();
    benchmark::DoNotOptimize(result.clip->Pcm().data());
  }
  state.counters["audio_s"] = audioSeconds;
  state.counters["audio_x"] = benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(mp3.size()));
}
BENCHMARK(DecodeMp3)->Unit(benchmark::kMillisecond);

}  // namespace
