#pragma once
// Checks that a song's chart and its decoded audio share one timeline: every chart note must
// fall on an audible onset. A song passes with at least 97% of its notes within 10 ms of an
// onset, none further than 20 ms from one, and no bias (the median offset within 3 ms).
#include <vector>

#include "tools/songs/OnsetMap.h"

namespace songs {

struct AlignmentReport {
  int notes = 0;
  int within10 = 0;          // notes with an onset at most 10 ms away
  double worstOffsetMs = 0;  // largest |offset|; a note with no onset near counts as the search range
  double medianOffsetMs = 0; // signed (positive: the onset comes after the note)
  [[nodiscard]] double Share10() const { return notes ? static_cast<double>(within10) / notes : 0; }
  [[nodiscard]] bool Passes() const;
};

class AlignmentCheck {
 public:
  // How far around a note an onset is looked for.
  static constexpr double kSearchMs = 40;
  // The rise that counts as an onset in the decoded file: a little below the one the charter
  // asks of the master, so that encoding, which blurs attacks a little, never decides.
  static constexpr double kHeardRise = 5.0;
  [[nodiscard]] static AlignmentReport Run(const OnsetMap& onsets, const std::vector<double>& noteSeconds);
};

}  // namespace songs
