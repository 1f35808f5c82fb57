/*
 * Tones are added onto what a buffer already holds, so a test starts from silence of the full
 * length and layers sounds into it.
 */
#pragma once
// Small synthetic signals for the audio tests: silence and tones with a chosen attack.
#include <algorithm>
#include <cmath>

#include "tools/songs/AudioRenderer.h"

namespace songs_test {

inline songs::StereoBuffer Silence(double seconds) {
  songs::StereoBuffer b;
  b.left.assign(static_cast<size_t>(seconds * songs::kSampleRate), 0.0f);
  b.right = b.left;
  return b;
}

inline void AddTone(songs::StereoBuffer& b, double at, double hz, double attackMs, double seconds) {
  const size_t from = static_cast<size_t>(at * songs::kSampleRate);
  // A tone running past the end is cut off; the buffer never grows.
  for (size_t i = 0; i < static_cast<size_t>(seconds * songs::kSampleRate) && from + i < b.Frames(); ++i) {
    const double t = static_cast<double>(i) / songs::kSampleRate;
    // With a 60 ms attack the level is half at 30 ms. Zero skips the division and starts at full
    // level.
    const double envelope = attackMs > 0 ? std::min(1.0, t * 1000.0 / attackMs) : 1.0;
    const float v = static_cast<float>(0.3 * envelope * std::sin(2 * M_PI * hz * t));
    b.left[from + i] += v;
    b.right[from + i] += v;
  }
}

}  // namespace songs_test
