#pragma once
// True peak as broadcast meters read it: the signal reconstructed at four times the sample
// rate, so peaks that fall between samples (and come back after MP3 decoding) are seen.
#include <cstddef>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace songs {

class TruePeak {
 public:
  // The largest reconstructed magnitude in dB relative to full scale (dBTP); -100 for silence.
  [[nodiscard]] static double MeasureDbtp(const StereoBuffer& audio);
  // The largest magnitude of sample i of `x` and of the three points reconstructed between it
  // and the next sample.
  [[nodiscard]] static float PeakAt(const std::vector<float>& x, size_t i);
};

}  // namespace songs
