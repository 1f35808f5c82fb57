/*
 * Builds a Standard MIDI File in memory. MakeBenchSong deals notes to one event buffer per track
 * in turn while a running total predicts the finished file's length; at the target, each buffer is
 * closed and wrapped in its chunk. The variation comes from one seeded generator, so adding,
 * dropping or reordering draws changes the song.
 */
#include "bench/content/BenchSong.h"

#include <array>
#include <cstddef>

namespace bench_content {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Random {  // a small LCG: the same song on every machine
  std::uint32_t state;
  std::uint32_t Next(std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat with short periods in such a generator; bound must not be
    // 0.
    return (state >> 8) % bound;
  }
};

// Groups of seven bits, collected lowest first and written in reverse, the top bit set on all but
// the last byte: 200 becomes 0x81 0x48.
void Vlq(Bytes& out, std::uint32_t value) {
  std::array<std::uint8_t, 5> buffer{};
  size_t n = 0;
  buffer[n++] = value & 0x7F;
  while (value >>= 7) buffer[n++] = 0x80 | (value & 0x7F);
  while (n) out.push_back(buffer[--n]);
}

void U32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void AppendTrack(Bytes& file, const Bytes& events) {
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  U32(file, static_cast<std::uint32_t>(events.size()));
  file.insert(file.end(), events.begin(), events.end());
}

}  // namespace

std::vector<std::uint8_t> MakeBenchSong(size_t targetBytes, std::uint32_t seed) {
  constexpr std::array<std::uint8_t, 5> kBandLow = {60, 72, 84, 96, 120};
  constexpr int kNoteTracks = 7;
  Random random{seed};

  Bytes tempo{0x00, 0xFF, 0x03, 0x05, 'T', 'e', 'm', 'p', 'o', 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
              0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
  std::array<Bytes, kNoteTracks> tracks;
  for (int t = 0; t < kNoteTracks; ++t) {
    tracks[t] = {0x00, static_cast<std::uint8_t>(0xC0 | t), static_cast<std::uint8_t>(random.Next(128)),
                 0x00, static_cast<std::uint8_t>(0xB0 | t), 0x07, 0x64};
  }
  // Header (14) + tempo track + per-track chunk headers and end-of-track events.
  size_t size = 14 + 8 + tempo.size() + 4 + kNoteTracks * (8 + 4);
  for (const Bytes& t : tracks) size += t.size();
  int turn = 0;
  // A note adds at most 9 bytes, so the file ends at most 8 past the target; a target of 183 or
  // less, the fixed bytes, gives no notes.
  while (size < targetBytes) {
    const int t = turn++ % kNoteTracks;
    Bytes& events = tracks[t];
    const size_t before = events.size();
    // Track t plays mostly in band t % 5, sometimes outside every band.
    const std::uint8_t note = random.Next(10) == 0 ? static_cast<std::uint8_t>(40 + random.Next(20))
                                                   : static_cast<std::uint8_t>(kBandLow[t % 5] + random.Next(5));
    Vlq(events, 30 + random.Next(200));
    // The controller's status byte came last, so a track's first note needs its own; turn, already
    // incremented, is 1 to 7 in that round.
    if (turn <= kNoteTracks) events.push_back(static_cast<std::uint8_t>(0x90 | t));  // then running status
    events.push_back(note);
    events.push_back(static_cast<std::uint8_t>(60 + random.Next(60)));
    Vlq(events, 20 + random.Next(400));
    events.push_back(note);
    events.push_back(0);  // velocity 0: a note-off
    size += events.size() - before;
  }
  Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kNoteTracks + 1, 0x01, 0xE0};
  tempo.insert(tempo.end(), {0x00, 0xFF, 0x2F, 0x00});
  AppendTrack(file, tempo);
  for (Bytes& events : tracks) {
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    AppendTrack(file, events);
  }
  return file;
}

}  // namespace bench_content
