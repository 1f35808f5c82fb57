#include "tools/songs/Reverb.h"

#include <algorithm>
#include <cmath>

namespace songs {
namespace {

// Line lengths in milliseconds: mutually prime in samples at 44.1 kHz, spread so that the
// echoes never pile up on one period.
constexpr std::array<double, 8> kLineMs{29.7, 37.1, 41.1, 43.7, 53.0, 59.3, 67.9, 73.1};

// In-place fast Walsh-Hadamard transform of eight values, scaled to keep energy.
void Hadamard(std::array<float, 8>& v) {
  for (size_t half = 1; half < 8; half *= 2) {
    for (size_t i = 0; i < 8; i += half * 2) {
      for (size_t j = i; j < i + half; ++j) {
        float a = v[j], b = v[j + half];
        v[j] = a + b;
        v[j + half] = a - b;
      }
    }
  }
  constexpr float kScale = 0.35355339f;  // 1 / sqrt(8)
  for (float& x : v) x *= kScale;
}

}  // namespace

Reverb::Reverb(const ReverbSettings& settings, int sampleRate) {
  for (size_t i = 0; i < kLines; ++i) {
    const size_t length = static_cast<size_t>(std::lround(kLineMs[i] * sampleRate / 1000.0));
    lines_[i].assign(length, 0.0f);
    // Each pass through a line of this length loses its share of 60 dB over the decay time.
    feedback_[i] = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(length) / (settings.decaySeconds * sampleRate)));
  }
  preDelay_.assign(std::max<size_t>(1, static_cast<size_t>(settings.preDelayMs * sampleRate / 1000.0)), 0.0f);
  damping_ = static_cast<float>(std::clamp(settings.damping, 0.0, 0.95));
  mid_ = 0.5f;
  side_ = static_cast<float>(0.5 * std::clamp(settings.width, 0.0, 1.0));
}

void Reverb::Process(float input, float& left, float& right) {
  float delayed = preDelay_[preAt_];
  preDelay_[preAt_] = input;
  preAt_ = preAt_ + 1 == preDelay_.size() ? 0 : preAt_ + 1;

  std::array<float, kLines> out;
  for (size_t i = 0; i < kLines; ++i) {
    float v = lines_[i][at_[i]];
    // One-pole low pass in the loop: the tail darkens as it decays, as a room's does.
    lowpass_[i] = v + damping_ * (lowpass_[i] - v);
    out[i] = lowpass_[i] * feedback_[i];
  }
  std::array<float, kLines> mixed = out;
  Hadamard(mixed);
  for (size_t i = 0; i < kLines; ++i) {
    lines_[i][at_[i]] = mixed[i] + ((i & 1) ? -delayed : delayed);
    at_[i] = at_[i] + 1 == lines_[i].size() ? 0 : at_[i] + 1;
  }
  // The even and the odd lines make two uncorrelated signals; their mid and side are blended
  // so the tail is wide but never opposed in phase.
  const float a = out[0] - out[2] + out[4] - out[6];
  const float b = out[1] - out[3] + out[5] - out[7];
  const float m = (a + b) * mid_;
  const float s = (a - b) * side_;
  left += m + s;
  right += m - s;
}

}  // namespace songs
