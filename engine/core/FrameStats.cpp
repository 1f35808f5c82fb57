/*
 * Turns the frame times gathered over a run into percentiles, a maximum and a count of slow
 * frames, then formats them as one line of text. The seconds are converted to milliseconds in a
 * separate list that is sorted once, so the figures share one ordering and the recorded times stay
 * untouched.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// The 16.7 ms of a 60 Hz display, less a little: a frame over 16 ms misses its refresh.
constexpr double kBudgetMs = 16;

// Needs a non-empty, ascending list. With 10 values, 0.95 gives ceil(9.5) = 10 and so index 9; the
// clamp keeps the rank between 1 and the size.
double NearestRank(const std::vector<double>& sorted, double fraction) {
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameSummary FrameStats::Summarise() const {
  FrameSummary summary;
  if (seconds_.empty()) return summary;
  std::vector<double> ms;
  ms.reserve(seconds_.size());
  for (const double s : seconds_) ms.push_back(s * 1000);
  std::sort(ms.begin(), ms.end());
  summary.frames = static_cast<std::int64_t>(ms.size());
  summary.p50Ms = NearestRank(ms, 0.50);
  summary.p95Ms = NearestRank(ms, 0.95);
  summary.p99Ms = NearestRank(ms, 0.99);
  summary.maxMs = ms.back();
  summary.over16Ms = std::count_if(ms.begin(), ms.end(), [](double v) { return v > kBudgetMs; });
  return summary;
}

std::string FrameStats::Line(const FrameSummary& summary, double peakRssMiB) {
  char line[256];
  std::snprintf(line, sizeof line,
                "frame_ms_p50=%.2f frame_ms_p95=%.2f frame_ms_p99=%.2f frame_ms_max=%.2f frames_over_16ms=%lld "
                "peak_rss_mb=%.1f",
                summary.p50Ms, summary.p95Ms, summary.p99Ms, summary.maxMs, static_cast<long long>(summary.over16Ms),
                peakRssMiB);
  return line;
}

}  // namespace engine
