#include "tools/songs/AlignmentCheck.h"

#include <algorithm>
#include <cmath>

namespace songs {
namespace {

constexpr int kFrame = 44;  // about 1 ms of samples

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
    // The onset: the frame whose energy rises most over the 8 ms before it.
    long best = -1;
    double bestRise = 0;
    for (long f = centre - window; f <= centre + window; ++f) {
      if (f < 9 || f >= static_cast<long>(frames)) continue;
      double before = 0;
      for (long b = f - 8; b < f; ++b) before = std::max(before, static_cast<double>(energy[static_cast<size_t>(b)]));
      double rise = energy[static_cast<size_t>(f)] / (before + 1e-9);
      if (rise > bestRise) {
        bestRise = rise;
        best = f;
      }
    }
    if (best < 0 || bestRise < 3.0) continue;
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
