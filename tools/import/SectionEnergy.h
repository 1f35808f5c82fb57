#pragma once
// Sections of an imported song for the charter's density rules: runs of four bars of the
// song's own tempo, each with an energy level from its loudness against the song's loudest
// stretch (3 within 3 dB of it, 2 within 7, 1 within 12, else 0), so the chart gets busier
// where the music does.
#include <vector>

#include "tools/songs/Arrangement.h"
#include "tools/songs/AudioRenderer.h"

namespace song_import {

class SectionEnergy {
 public:
  static constexpr int kBarsPerSection = 4;
  // The arrangement's `bars` and `sections` for `audio` at its tempo (microsPerQuarter set).
  static void Fill(const songs::StereoBuffer& audio, songs::Arrangement& song);
  // The energy level of a section `dbUnderLoudest` under the loudest one.
  [[nodiscard]] static int LevelOf(double dbUnderLoudest);
};

}  // namespace song_import
