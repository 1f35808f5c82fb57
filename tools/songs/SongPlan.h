#pragma once
// What every part writer shares while a song is composed: key, style, tempo feel, the
// sections, the chord of every half bar and any key change, and where a sixteenth step falls
// in ticks (with the song's swing).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/Arrangement.h"
#include "tools/songs/MusicKey.h"
#include "tools/songs/Rng.h"
#include "tools/songs/Style.h"

namespace songs {

// A chord: its root as a scale degree and its colour.
enum class ChordColour { Triad, Seventh, Sus2, Sus4, Add9 };
struct ChordSlot {
  int degree = 0;
  ChordColour colour = ChordColour::Triad;
  bool operator==(const ChordSlot&) const = default;
};

struct SongPlan {
  const Style* style = nullptr;
  MusicKey key;
  int bpm = 120;
  int swing = 0;  // ticks added to every odd sixteenth
  std::vector<Section> sections;
  std::vector<ChordSlot> chords;  // two per bar: the first and second half
  std::vector<int> shiftOfBar;    // semitones the key has stepped up by (a key change)
  int bars = 0;

  [[nodiscard]] uint32_t StepTick(int bar, int step) const {
    int total = bar * 16 + step;
    uint32_t tick = static_cast<uint32_t>(total) * kTicksPerStep;
    if (total % 2 == 1) tick += static_cast<uint32_t>(swing);
    return tick;
  }
  [[nodiscard]] const Section& SectionOf(int bar) const {
    for (const Section& s : sections) {
      if (bar >= s.firstBar && bar < s.firstBar + s.bars) return s;
    }
    return sections.back();
  }
  [[nodiscard]] bool IsLastBarOfSection(int bar) const {
    const Section& s = SectionOf(bar);
    return bar == s.firstBar + s.bars - 1;
  }
  [[nodiscard]] const ChordSlot& ChordAt(int bar, int step = 0) const {
    const int b = bar < bars ? bar : bars - 1;
    return chords[static_cast<size_t>(b * 2 + (step >= 8 ? 1 : 0))];
  }
  [[nodiscard]] int ShiftAt(int bar) const { return shiftOfBar[static_cast<size_t>(bar < bars ? bar : bars - 1)]; }
  // The MIDI key of a scale degree in an octave, in the key that holds at `bar`.
  [[nodiscard]] int Key(int bar, int degree, int octave) const { return key.KeyOfDegree(degree, octave) + ShiftAt(bar); }
};

// Velocity with a little human variation, kept in 1..127.
[[nodiscard]] uint8_t Humanize(int velocity, int spread, uint64_t draw);

// A pattern with its drawn steps decided: every '1'..'9' becomes `hit` with that many tenths
// of a chance, else '.'.
[[nodiscard]] std::string DrawSteps(const std::string& pattern, Rng& rng, char hit = 'o');

// A pattern changed in `changes` random steps, so the song plays its own version of it:
// silent steps gain a hit, hits off the beat fall silent or hold the note before. Steps on the
// beat keep their hits. For bass lines (`bass`) a new hit is a root, octave or fifth, and a
// note may move an eighth earlier (an anticipation).
[[nodiscard]] std::string MutateSteps(const std::string& pattern, Rng& rng, int changes, bool bass = false);

// The scale degrees of a chord's tones, from its root up (the colour adds or swaps tones).
[[nodiscard]] std::vector<int> ChordTones(const ChordSlot& chord);

}  // namespace songs
