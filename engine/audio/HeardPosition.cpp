#include "engine/audio/HeardPosition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A reading further than this from the estimate is taken as it is (a stall or a jump).
constexpr double kSnapSeconds = 0.1;
// Share of a reading's error taken into the estimate: small enough that the estimate stays
// smooth between 10-20 ms mixer steps, large enough to follow the device within a second.
constexpr double kPull = 0.15;

}  // namespace

double HeardPosition::Update(const HeardPositionInput& in) {
  const double rate = std::max(in.rate, 1.0);
  if (in.loop && in.length > 0 && started_ && in.offset + in.length / 2 < lastOffset_) wraps_ += in.length;
  if (in.paused) {
    // What was mixed before the pause is still heard: the position stops at the offset.
    started_ = true;
    lastOffset_ = in.offset;
    anchor_ = std::max(lastResult_, in.offset + wraps_);
    anchorTime_ = in.now;
    lastResult_ = anchor_;
    return Wrap(lastResult_, in);
  }
  const double measured = in.offset + wraps_ - in.latency * rate;

  if (!started_) {
    started_ = true;
    anchor_ = measured;
    anchorTime_ = in.now;
    lastResult_ = std::max(0.0, measured);
  } else {
    const double predicted = anchor_ + (in.now - anchorTime_) * rate;
    if (in.offset != lastOffset_) {
      const double error = measured - predicted;
      anchor_ = std::abs(error) > kSnapSeconds * rate ? measured : predicted + error * kPull;
      anchorTime_ = in.now;
    }
  }
  lastOffset_ = in.offset;

  const double estimate = anchor_ + (in.now - anchorTime_) * rate;
  lastResult_ = std::max({lastResult_, estimate, 0.0});
  return Wrap(lastResult_, in);
}

double HeardPosition::Wrap(double unwrapped, const HeardPositionInput& in) {
  if (in.length <= 0) return unwrapped;
  return in.loop ? std::fmod(unwrapped, in.length) : std::min(unwrapped, in.length);
}

}  // namespace engine
