#pragma once
// Loudness of a stereo render (integrated loudness in LUFS as broadcast meters measure it:
// K-weighting, 400 ms blocks, absolute and relative gates) and the normalisation every
// song gets: gain to the target loudness, then a look-ahead limiter on the true peak.
#include "tools/songs/AudioRenderer.h"

namespace songs {

struct LoudnessReport {
  double integratedLufs = -70;
  double peakDbfs = -100;
  double truePeakDbtp = -100;
};

// How a mix holds up on one speaker: left/right correlation (1 the same signal, 0 unrelated,
// negative opposed in phase) and the loudness lost when both sides are summed to mono.
struct StereoImage {
  double correlation = 1;
  double monoLossDb = 0;
};

class Loudness {
 public:
  [[nodiscard]] static LoudnessReport Measure(const StereoBuffer& audio);
  [[nodiscard]] static StereoImage MeasureStereo(const StereoBuffer& audio);
  // Integrated loudness of frames [from, to) alone (a section of a song); -70 when silent.
  [[nodiscard]] static double MeasureRange(const StereoBuffer& audio, size_t from, size_t to);
  // Scales to `targetLufs` and limits true peaks to `ceilingDbtp`; returns the result measured.
  static LoudnessReport Normalize(StereoBuffer& audio, double targetLufs, double ceilingDbtp);
  // Removes DC (a gentle 10 Hz high pass): some soundfont samples carry an offset.
  static void RemoveDc(StereoBuffer& audio);
};

}  // namespace songs
