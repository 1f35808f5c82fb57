#include "tools/songs/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/songs/TruePeak.h"

namespace songs {
namespace {

// Biquad in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two K-weighting stages (high shelf, then high pass) for 44.1 kHz, from the filter
// design in ITU-R BS.1770.
void KWeighting(Biquad& shelf, Biquad& highPass) {
  const double fs = kSampleRate;
  {
    const double f0 = 1681.974450955533, G = 3.999843853973347, Q = 0.7071752369554196;
    const double K = std::tan(M_PI * f0 / fs);
    const double Vh = std::pow(10.0, G / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
    const double a0 = 1.0 + K / Q + K * K;
    shelf = {(Vh + Vb * K / Q + K * K) / a0, 2.0 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
             2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
  }
  {
    const double f0 = 38.13547087602444, Q = 0.5003270373238773;
    const double K = std::tan(M_PI * f0 / fs);
    const double a0 = 1.0 + K / Q + K * K;
    highPass = {1.0, -2.0, 1.0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
  }
}

// Gated integrated loudness of frames [from, to), and the sample peak there; `mono` measures
// the mono fold-down ((L + R) / 2 on both channels) instead.
LoudnessReport MeasureFrames(const StereoBuffer& audio, size_t from, size_t to, bool mono = false) {
  LoudnessReport r;
  Biquad sl, hl, sr, hr;
  KWeighting(sl, hl);
  KWeighting(sr, hr);
  const size_t hop = kSampleRate / 10;  // 100 ms; blocks are four hops (400 ms, 75% overlap)
  std::vector<double> hopEnergy;
  double acc = 0, peak = 0;
  to = std::min(to, audio.Frames());
  for (size_t i = from; i < to; ++i) {
    double inL = audio.left[i], inR = audio.right[i];
    if (mono) inL = inR = (inL + inR) / 2;
    double l = hl.Step(sl.Step(inL));
    double rr = hr.Step(sr.Step(inR));
    acc += l * l + rr * rr;
    peak = std::max({peak, std::fabs(static_cast<double>(audio.left[i])), std::fabs(static_cast<double>(audio.right[i]))});
    if ((i - from + 1) % hop == 0) {
      hopEnergy.push_back(acc / static_cast<double>(hop));
      acc = 0;
    }
  }
  r.peakDbfs = peak > 0 ? 20 * std::log10(peak) : -100;
  std::vector<double> blocks;
  for (size_t i = 0; i + 4 <= hopEnergy.size(); ++i) {
    blocks.push_back((hopEnergy[i] + hopEnergy[i + 1] + hopEnergy[i + 2] + hopEnergy[i + 3]) / 4);
  }
  auto lufs = [](double energy) { return -0.691 + 10 * std::log10(std::max(energy, 1e-12)); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double b : blocks) {
      if (lufs(b) > gate) {
        sum += b;
        ++n;
      }
    }
    return n ? sum / n : 0.0;
  };
  double absolute = gatedMean(-70);
  if (absolute <= 0) return r;
  double relative = gatedMean(lufs(absolute) - 10);
  r.integratedLufs = relative > 0 ? lufs(relative) : -70;
  return r;
}

}  // namespace

LoudnessReport Loudness::Measure(const StereoBuffer& audio) {
  LoudnessReport r = MeasureFrames(audio, 0, audio.Frames());
  r.truePeakDbtp = TruePeak::MeasureDbtp(audio);
  return r;
}

StereoImage Loudness::MeasureStereo(const StereoBuffer& audio) {
  StereoImage image;
  double ll = 0, rr = 0, lr = 0;
  for (size_t i = 0; i < audio.Frames(); ++i) {
    ll += static_cast<double>(audio.left[i]) * audio.left[i];
    rr += static_cast<double>(audio.right[i]) * audio.right[i];
    lr += static_cast<double>(audio.left[i]) * audio.right[i];
  }
  image.correlation = ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1.0;
  const double stereo = MeasureFrames(audio, 0, audio.Frames()).integratedLufs;
  const double folded = MeasureFrames(audio, 0, audio.Frames(), true).integratedLufs;
  image.monoLossDb = stereo - folded;
  return image;
}

double Loudness::MeasureRange(const StereoBuffer& audio, size_t from, size_t to) {
  return MeasureFrames(audio, from, to).integratedLufs;
}

void Loudness::RemoveDc(StereoBuffer& audio) {
  const double pole = std::exp(-2.0 * M_PI * 10.0 / kSampleRate);
  for (auto* channel : {&audio.left, &audio.right}) {
    double x1 = 0, y1 = 0;
    for (float& v : *channel) {
      double y = v - x1 + pole * y1;
      x1 = v;
      y1 = y;
      v = static_cast<float>(y);
    }
  }
}

namespace {

// One pass: the gain to the target, then the look-ahead limiter on the true peak.
void GainAndLimit(StereoBuffer& audio, double targetLufs, double ceilingDbtp) {
  LoudnessReport before = MeasureFrames(audio, 0, audio.Frames());
  if (before.integratedLufs <= -69) return;
  const float gain = static_cast<float>(std::pow(10.0, (targetLufs - before.integratedLufs) / 20.0));
  const float ceiling = static_cast<float>(std::pow(10.0, ceilingDbtp / 20.0));
  const size_t n = audio.Frames();
  // Gain each frame needs to keep its true peak under the ceiling, then the minimum over a
  // 5 ms look-ahead window (a sliding-window minimum), released smoothly over about 80 ms.
  const size_t lookahead = kSampleRate / 200;
  std::vector<float> need(n);
  for (size_t i = 0; i < n; ++i) {
    float p = std::max(std::fabs(audio.left[i]), std::fabs(audio.right[i])) * gain;
    // Reconstruction only matters near the ceiling: between-sample peaks are at most a few
    // dB over the samples around them.
    if (p * 2.0f > ceiling) p = std::max(TruePeak::PeakAt(audio.left, i), TruePeak::PeakAt(audio.right, i)) * gain;
    need[i] = p > ceiling ? ceiling / p : 1.0f;
  }
  std::vector<float> windowMin(n);
  std::deque<size_t> q;
  for (size_t i = 0; i < n + lookahead; ++i) {
    if (i < n) {
      while (!q.empty() && need[q.back()] >= need[i]) q.pop_back();
      q.push_back(i);
    }
    if (i >= lookahead) {
      size_t out = i - lookahead;
      while (!q.empty() && q.front() < out) q.pop_front();
      windowMin[out] = q.empty() ? 1.0f : need[q.front()];
    }
  }
  const float attack = 1.0f / static_cast<float>(lookahead);
  const float release = 1.0f / (0.08f * kSampleRate);
  float g = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    float target = windowMin[i];
    if (target < g) g = std::max(target, g - attack);
    else g = std::min(target, g + release * (1.0f - g) + 1e-6f);
    float total = gain * g;
    audio.left[i] = std::clamp(audio.left[i] * total, -ceiling, ceiling);
    audio.right[i] = std::clamp(audio.right[i] * total, -ceiling, ceiling);
  }
}

}  // namespace

LoudnessReport Loudness::Normalize(StereoBuffer& audio, double targetLufs, double ceilingDbtp) {
  RemoveDc(audio);
  // Limiting a peaky song takes loudness with it; a second or third pass makes that up.
  for (int pass = 0; pass < 3; ++pass) {
    GainAndLimit(audio, targetLufs, ceilingDbtp);
    if (std::fabs(MeasureFrames(audio, 0, audio.Frames()).integratedLufs - targetLufs) < 0.2) break;
  }
  return Measure(audio);
}

}  // namespace songs
