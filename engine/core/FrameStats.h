#pragma once
// Frame times of a run, summed up at exit as one line of figures:
//
//   frame_ms_p50=… frame_ms_p95=… frame_ms_p99=… frame_ms_max=… frames_over_16ms=… peak_rss_mb=…
//
// A frame's time is its work, from the start of the frame to its present, without the time
// spent waiting for the display (vsync, the frame cap); see App::LastFrameWorkSeconds.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct FrameSummary {
  std::int64_t frames = 0;
  double p50Ms = 0;
  double p95Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  std::int64_t over16Ms = 0;
};

class FrameStats {
 public:
  void Add(double seconds) { seconds_.push_back(seconds); }
  [[nodiscard]] std::int64_t Count() const { return static_cast<std::int64_t>(seconds_.size()); }

  // Percentiles by nearest rank; all zero without frames.
  [[nodiscard]] FrameSummary Summarise() const;
  // The line printed at exit, with the process's peak resident memory in MiB.
  [[nodiscard]] static std::string Line(const FrameSummary& summary, double peakRssMiB);

 private:
  std::vector<double> seconds_;
};

}  // namespace engine
