#pragma once
// Where a render's sounds begin. Onsets are sharp rises of the energy of the signal's first
// difference (which favours the clicks and transients that start notes over sustained low
// sounds) at 1 ms resolution, found once over the whole render. A note's own sound is judged
// in its pitch band: it must rise there, at once rather than swelling in.
#include <optional>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace songs {

class OnsetMap {
 public:
  // `clearRise`: how many times the energy of the 20 ms before a frame it must reach to start
  // an onset (8, 9 dB, marks a clear one).
  explicit OnsetMap(const StereoBuffer& audio, double clearRise = 8.0);

  // Signed offset in ms from `seconds` to the nearest onset at most `searchMs` away.
  [[nodiscard]] std::optional<double> Nearest(double seconds, double searchMs) const;
  // Offset to the first onset within `searchMs` of `seconds` that is at least a third as strong
  // as the strongest there (a sound's main attack, not the click or pre-echo before it).
  [[nodiscard]] std::optional<double> MainAttack(double seconds, double searchMs) const;
  // How sharply a sound starting at `seconds` rises in [lowHz, highHz], in dB over what was
  // sounding there before; a sound that swells in over tens of milliseconds scores low.
  [[nodiscard]] double BandRiseDb(double seconds, double lowHz, double highHz) const;

 private:
  struct Onset {
    double ms;
    double strength;
  };
  const StereoBuffer& audio_;
  std::vector<Onset> onsets_;  // in time order
};

}  // namespace songs
