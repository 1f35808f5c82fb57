#pragma once
// Checks that a song's chart and its decoded audio share one timeline: for every chart note
// it finds the audible onset nearest to the note's time (a sharp rise of high-frequency
// energy at 1 ms resolution) and reports the offsets. A note whose onset cannot be found
// within the search window counts as missing.
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace songs {

struct AlignmentReport {
  int notes = 0;
  int matched = 0;
  double worstOffsetMs = 0;  // largest |onset - note| among matched notes
  double meanOffsetMs = 0;   // signed mean among matched notes
  // Dense mixes mask some onsets; at least 40% of the notes must show a clear one, and
  // every clear one must be within the limit.
  [[nodiscard]] bool Passes(double limitMs) const { return notes > 0 && matched * 5 >= notes * 2 && worstOffsetMs <= limitMs; }
};

class AlignmentCheck {
 public:
  // noteSeconds: the chart's note times; searchMs: how far around each note to look.
  [[nodiscard]] static AlignmentReport Run(const StereoBuffer& audio, const std::vector<double>& noteSeconds, double searchMs = 12);
};

}  // namespace songs
