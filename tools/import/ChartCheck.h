#pragma once
// The checks every imported chart passes before it is kept, the ones our own songs pass: the
// charter's rules, and every chart note on an onset of the audio as the player will hear it
// (the builder's alignment check). One rule gives way: where the music itself falls silent
// (no candidate onset to throw at), a gap of more than 4 s, or a first ball after 6 s, is
// kept and reported rather than filled with balls on nothing.
#include <string>
#include <vector>

#include "tools/songs/AlignmentCheck.h"
#include "tools/songs/Charter.h"

namespace song_import {

struct ChartCheckResult {
  std::vector<std::string> quietStretches;  // the gaps kept because the music is silent there
  songs::AlignmentReport alignment;         // every chart note, all bands
  std::string error;                        // empty when the chart is kept
  [[nodiscard]] bool Ok() const { return error.empty(); }
};

class ChartCheck {
 public:
  [[nodiscard]] static ChartCheckResult Run(const songs::Chart& chart, const songs::Arrangement& song,
                                            const songs::OnsetMap& heard);
  // The game's time of every note of every band, sorted, each time once.
  [[nodiscard]] static std::vector<double> NoteTimes(const songs::Chart& chart, uint32_t microsPerQuarter);
};

}  // namespace song_import
