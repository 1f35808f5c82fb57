// Reading, combining and generating a song's beat map, and the whole load of an encrypted
// content file, on a deterministic multi-track song.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/content/BenchSong.h"
#include "content/crypto/CryptoHelper.h"
#include "content/data/ContentNoteGenerator.h"
#include "content/data/NoteGeneration.h"
#include "content/synth/BinaryContentFile.h"
#include "engine/core/Log.h"

namespace {
using Bytes = std::vector<std::uint8_t>;
namespace BC = Orbrook::Synth::BinaryContent;
using Orbrook::Data::Difficulty;
using Orbrook::Data::NoteData;

const Bytes& Song(size_t kilobytes) {
  static const Bytes large = bench_content::MakeBenchSong(100 * 1024);
  static const Bytes typical = bench_content::MakeBenchSong(20 * 1024);
  return kilobytes == 100 ? large : typical;
}

void BM_ReadAndCombine(benchmark::State& state) {
  const Bytes& midi = Song(static_cast<size_t>(state.range(0)));
  size_t events = 0;
  for (auto _ : state) {
    BC::BinaryContentFile file(midi);
    events = file.CombinedTrack()->midiEvents.size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * midi.size()));
}
BENCHMARK(BM_ReadAndCombine)->Arg(100)->Arg(20)->Unit(benchmark::kMicrosecond);

// Read + combine + generate: what GenerateNotes does with plain MIDI.
void BM_ReadCombineGenerate(benchmark::State& state) {
  const Bytes& midi = Song(static_cast<size_t>(state.range(0)));
  Orbrook::Data::ContentNoteGenerator generator;
  size_t count = 0;
  for (auto _ : state) {
    generator.GenerateNotes(midi, Difficulty::Easy, {}, [&](std::vector<NoteData> notes) { count = notes.size(); });
    benchmark::DoNotOptimize(count);
  }
  state.counters["notes"] = static_cast<double>(count);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * midi.size()));
}
BENCHMARK(BM_ReadCombineGenerate)->Arg(100)->Arg(20)->Unit(benchmark::kMicrosecond);

// The whole load of one song as the game does it (decrypt, read, combine, generate), with
// the key already derived: every load after the first.
void BM_WholeLoad(benchmark::State& state) {
  const Bytes content = *Orbrook::Content::CryptoHelper::EnCryptContentFile(Song(static_cast<size_t>(state.range(0))));
  size_t count = 0;
  for (auto _ : state) {
    Orbrook::Data::NoteGeneration::LoadFileContent(
        content, Difficulty::Easy, [&](std::vector<NoteData> notes) { count = notes.size(); }, {});
    benchmark::DoNotOptimize(count);
  }
  state.counters["notes"] = static_cast<double>(count);
}
BENCHMARK(BM_WholeLoad)->Arg(100)->Arg(20)->Unit(benchmark::kMicrosecond);

// The first load of a process: the same plus deriving key and IV (PBKDF2, 1000 rounds).
// Alternating two passwords defeats the per-process cache, so every iteration derives.
void BM_FirstLoad(benchmark::State& state) {
  const Bytes& midi = Song(static_cast<size_t>(state.range(0)));
  const std::array<Bytes, 2> passwords = {Bytes(32, 1), Bytes(32, 2)};
  const std::array<Bytes, 2> contents = {Orbrook::Content::CryptoHelper::AES_Encrypt(midi, passwords[0]),
                                         Orbrook::Content::CryptoHelper::AES_Encrypt(midi, passwords[1])};
  Orbrook::Data::ContentNoteGenerator generator;
  size_t count = 0;
  size_t turn = 0;
  for (auto _ : state) {
    const size_t i = turn++ % 2;
    const Bytes plain = Orbrook::Content::CryptoHelper::AES_Decrypt(contents[i], passwords[i]);
    generator.GenerateNotes(plain, Difficulty::Easy, {}, [&](std::vector<NoteData> notes) { count = notes.size(); });
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_FirstLoad)->Arg(100)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_Decrypt(benchmark::State& state) {
  const Bytes content = *Orbrook::Content::CryptoHelper::EnCryptContentFile(Song(static_cast<size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(Orbrook::Content::CryptoHelper::DeCryptContentFile(content));
}
BENCHMARK(BM_Decrypt)->Arg(100)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
