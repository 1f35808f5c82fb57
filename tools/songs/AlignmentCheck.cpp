#include "tools/songs/AlignmentCheck.h"

#include <algorithm>
#include <cmath>

namespace songs {

bool AlignmentReport::Passes() const {
  return notes > 0 && within10 * 100 >= notes * 97 && worstOffsetMs <= 20.0 && std::fabs(medianOffsetMs) <= 3.0;
}

AlignmentReport AlignmentCheck::Run(const OnsetMap& onsets, const std::vector<double>& noteSeconds) {
  AlignmentReport report;
  std::vector<double> offsets;
  for (double t : noteSeconds) {
    ++report.notes;
    const std::optional<double> offset = onsets.Nearest(t, kSearchMs);
    const double distance = offset ? std::fabs(*offset) : kSearchMs;
    if (offset) offsets.push_back(*offset);
    if (distance <= 10.0) ++report.within10;
    report.worstOffsetMs = std::max(report.worstOffsetMs, distance);
  }
  if (!offsets.empty()) {
    std::nth_element(offsets.begin(), offsets.begin() + static_cast<long>(offsets.size() / 2), offsets.end());
    report.medianOffsetMs = offsets[offsets.size() / 2];
  }
  return report;
}

}  // namespace songs
