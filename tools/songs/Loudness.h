#pragma once
// Loudness of a stereo render (integrated loudness in LUFS as broadcast meters measure it:
// K-weighting, 400 ms blocks, absolute and relative gates) and the normalisation every
// song gets: gain to the target loudness, then a look-ahead peak limiter.
#include "tools/songs/AudioRenderer.h"

namespace songs {

struct LoudnessReport {
  double integratedLufs = -70;
  double peakDbfs = -100;
};

class Loudness {
 public:
  [[nodiscard]] static LoudnessReport Measure(const StereoBuffer& audio);
  // Scales to `targetLufs` and limits peaks to `ceilingDbfs`; returns the result measured.
  static LoudnessReport Normalize(StereoBuffer& audio, double targetLufs, double ceilingDbfs);
};

}  // namespace songs
