/*
 * Sums decaying sine tones in a buffer of doubles, then scales the sum to 16-bit samples, the same
 * in both channels.
 */
#include "audio/UnlockChime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

std::shared_ptr<engine::AudioClip> UnlockChime::Make() {
  // E6, G#6, B6, 70 ms apart, each a bell: the tone with a soft octave, a fast attack and an
  // exponential decay.
  constexpr double kNotes[] = {1318.51, 1661.22, 1975.53};
  constexpr double kStep = 0.07;
  constexpr double kLength = 0.55;
  const auto frames = static_cast<std::size_t>(kLength * kRate);
  std::vector<double> mix(frames, 0.0);
  for (std::size_t n = 0; n < std::size(kNotes); ++n) {
    const auto start = static_cast<std::size_t>(kStep * static_cast<double>(n) * kRate);
    // Each note rings to the end of the buffer, so later notes add to the tails of earlier ones.
    for (std::size_t i = start; i < frames; ++i) {
      const double t = static_cast<double>(i - start) / kRate;
      // The 4 ms ramp from zero avoids a click at the note's start.
      const double envelope = std::min(1.0, t / 0.004) * std::exp(-t * 7.0);
      const double phase = 2 * std::numbers::pi * kNotes[n] * t;
      mix[i] += envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase));
    }
  }
  std::vector<std::int16_t> pcm;
  pcm.reserve(frames * 2);
  for (double v : mix) {
    // Three notes at 1.3 each could reach 3.9 * 0.28 = 1.09, so the clamp keeps the cast in range.
    const auto s = static_cast<std::int16_t>(std::clamp(v * 0.28, -1.0, 1.0) * 32767);
    pcm.push_back(s);
    pcm.push_back(s);
  }
  return engine::AudioClip::FromPcm("unlock", std::move(pcm), 2, kRate);
}
