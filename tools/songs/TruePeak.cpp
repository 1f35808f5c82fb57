#include "tools/songs/TruePeak.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace songs {
namespace {

constexpr int kTaps = 12;  // per phase: samples i-5 .. i+6
constexpr int kFirstTap = -5;

// Windowed-sinc weights of the three in-between phases (a quarter, half and three quarters
// of the way from sample i to sample i+1).
struct Phases {
  std::array<std::array<float, kTaps>, 3> weights{};
  Phases() {
    for (int p = 1; p <= 3; ++p) {
      for (int t = 0; t < kTaps; ++t) {
        const double d = (kFirstTap + t) - p / 4.0;
        const double sinc = std::sin(M_PI * d) / (M_PI * d);
        const double window = 0.5 + 0.5 * std::cos(M_PI * d / 6.5);  // Hann over +-6.5 samples
        weights[static_cast<size_t>(p - 1)][static_cast<size_t>(t)] = static_cast<float>(sinc * window);
      }
    }
  }
};

const Phases& Weights() {
  static const Phases phases;
  return phases;
}

}  // namespace

float TruePeak::PeakAt(const std::vector<float>& x, size_t i) {
  float peak = std::fabs(x[i]);
  const size_t n = x.size();
  const bool inside = i >= static_cast<size_t>(-kFirstTap) && i + kTaps + kFirstTap <= n;
  for (const auto& w : Weights().weights) {
    float sum = 0;
    if (inside) {
      const float* base = x.data() + i + kFirstTap;
      for (int t = 0; t < kTaps; ++t) sum += w[static_cast<size_t>(t)] * base[t];
    } else {
      for (int t = 0; t < kTaps; ++t) {
        const long j = static_cast<long>(i) + kFirstTap + t;
        if (j >= 0 && j < static_cast<long>(n)) sum += w[static_cast<size_t>(t)] * x[static_cast<size_t>(j)];
      }
    }
    peak = std::max(peak, std::fabs(sum));
  }
  return peak;
}

double TruePeak::MeasureDbtp(const StereoBuffer& audio) {
  float peak = 0;
  for (const auto* channel : {&audio.left, &audio.right}) {
    for (size_t i = 0; i < channel->size(); ++i) {
      // Only loud samples can neighbour a loud reconstructed peak: a between-sample peak is
      // at most a few dB over its neighbours, so quiet stretches need no reconstruction.
      if (std::fabs((*channel)[i]) * 2.0f < peak && (i + 1 >= channel->size() || std::fabs((*channel)[i + 1]) * 2.0f < peak)) continue;
      peak = std::max(peak, PeakAt(*channel, i));
    }
  }
  return peak > 0 ? 20.0 * std::log10(peak) : -100.0;
}

}  // namespace songs
