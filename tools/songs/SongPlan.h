#pragma once
// What every part writer shares while a song is composed: key, style, tempo, the sections
// and the chord of every bar, and where a sixteenth step falls in ticks (with swing).
#include <cstdint>
#include <vector>

#include "tools/songs/Arrangement.h"
#include "tools/songs/MusicKey.h"
#include "tools/songs/Style.h"

namespace songs {

struct SongPlan {
  const Style* style = nullptr;
  MusicKey key;
  int bpm = 120;
  std::vector<Section> sections;
  std::vector<int> chordOfBar;  // chord root degree per bar
  int bars = 0;

  [[nodiscard]] uint32_t StepTick(int bar, int step) const {
    int total = bar * 16 + step;
    uint32_t tick = static_cast<uint32_t>(total) * kTicksPerStep;
    if (total % 2 == 1) tick += static_cast<uint32_t>(style->swing);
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
  [[nodiscard]] int ChordAt(int bar) const { return chordOfBar[static_cast<size_t>(bar < bars ? bar : bars - 1)]; }
};

// Velocity with a little human variation, kept in 1..127.
[[nodiscard]] uint8_t Humanize(int velocity, int spread, uint64_t draw);

}  // namespace songs
