/*
 * Judges taps against a steady beat: each tap's error is its distance from the nearest beat, and
 * OffsetMs takes a median of errors twice, the second time without outliers.
 */
#include "screens/CalibrationRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CalibrationRules {
namespace {

// Needs at least one value, or the indexing leaves the vector.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int NearestBeat(double tapTime, double beatSeconds) {
  return static_cast<int>(std::floor(tapTime / beatSeconds + 0.5));
}

double TapError(double tapTime, double beatSeconds) { return tapTime - NearestBeat(tapTime, beatSeconds) * beatSeconds; }

std::optional<int> OffsetMs(std::span<const double> errors, int fewest) {
  if (errors.empty()) return std::nullopt;
  const double all = Median({errors.begin(), errors.end()});
  std::vector<double> kept;
  for (double e : errors) {
    if (std::fabs(e - all) <= kOutlierSeconds) kept.push_back(e);
  }
  // Errors -0.2 and 0.2 have median 0 and both drop out, so even `fewest` 0 needs one left.
  if (static_cast<int>(kept.size()) < std::max(fewest, 1)) return std::nullopt;
  return static_cast<int>(std::lround(Median(kept) * 1000.0));
}

}  // namespace CalibrationRules
