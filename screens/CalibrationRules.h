#pragma once
// How the calibration turns taps into an audio offset, as plain functions over times in
// seconds on the metronome's clock (beat k clicks at k × beat).
#include <optional>
#include <span>

namespace CalibrationRules {

// A tap further than this from the others is a slip, not the player's timing.
inline constexpr double kOutlierSeconds = 0.150;

// The beat a tap at `tapTime` belongs to: the nearest one.
[[nodiscard]] int NearestBeat(double tapTime, double beatSeconds);
// How late the tap is against that beat (negative: early), within half a beat.
[[nodiscard]] double TapError(double tapTime, double beatSeconds);

// The offset in whole milliseconds that the taps' errors (seconds) show: the median of the
// errors that lie within kOutlierSeconds of the median of them all. None when fewer than
// `fewest` errors are left to judge by.
[[nodiscard]] std::optional<int> OffsetMs(std::span<const double> errors, int fewest);

}  // namespace CalibrationRules
