#include "tools/songs/AlignmentCheck.h"

#include <algorithm>
#include <cmath>

namespace songs {
namespace {

constexpr int kFrame = 44;  // about 1 ms of samples
// A clear onset: energy at least this many times the mean of the 20 ms before it.
constexpr double kClearRise = 8.0;

}  // namespace

AlignmentReport AlignmentCheck::Run(const StereoBuffer& audio, const std::vector<double>& noteSeconds, double searchMs) {
  // Energy of the first difference (which favours the clicks and transients that start
  // notes over sustained low sounds), per 1 ms frame.
  const size_t frames = audio.Frames() / kFrame;
  std::vector<float> energy(frames, 0.0f);
  float previous = 0;
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (size_t i = f * kFrame; i < (f + 1) * kFrame; ++i) {
      float x = audio.left[i] + audio.right[i];
      float d = x - previous;
      previous = x;
      sum += d * d;
    }
    energy[f] = sum;
  }
  const double msPerFrame = 1000.0 * kFrame / kSampleRate;
  AlignmentReport report;
  double sumOffsets = 0;
  for (double t : noteSeconds) {
    ++report.notes;
    const long centre = std::lround(t * 1000.0 / msPerFrame);
    const long window = std::lround(searchMs / msPerFrame);
    // The onset: the first frame in the window that rises at least kClearRise times above the
    // mean energy of the 20 ms before it and by at least a third of the window's largest
    // rise (smaller rises are releases, pre-echo or reverb tails).
    auto background = [&](long f) {
      double sum = 0;
      for (long b = f - 20; b < f - 2; ++b) sum += energy[static_cast<size_t>(b)];
      return sum / 18.0;
    };
    const long from = std::max<long>(21, centre - window);
    const long to = std::min<long>(static_cast<long>(frames) - 1, centre + window);
    std::vector<double> rise;
    double largest = 0;
    for (long f = from; f <= to; ++f) {
      const double bg = background(f);
      const double e = energy[static_cast<size_t>(f)];
      rise.push_back(e >= kClearRise * bg ? e - bg : 0.0);
      largest = std::max(largest, rise.back());
    }
    long best = -1;
    for (long f = from; f <= to && largest > 0; ++f) {
      if (rise[static_cast<size_t>(f - from)] >= largest / 3.0) {
        best = f;
        break;
      }
    }
    if (best < 0) continue;
    if (best < 0) continue;
    ++report.matched;
    // Frame f covers [f, f+1) ms: its start is where the sound begins.
    double offset = best * msPerFrame - t * 1000.0;
    sumOffsets += offset;
    report.worstOffsetMs = std::max(report.worstOffsetMs, std::fabs(offset));
  }
  if (report.matched > 0) report.meanOffsetMs = sumOffsets / report.matched;
  return report;
}

}  // namespace songs
