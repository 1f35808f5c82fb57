#pragma once
// How a shown score counts up to the real one: a tenth of the gap a frame, at least one point,
// so a catch's points roll in over a few frames. The play screen's score and the arena's
// scoreboard count alike, so the two always agree.
#include <algorithm>
#include <cstdint>

namespace ScoreCount {

[[nodiscard]] inline std::uint32_t Step(std::uint32_t display, std::uint32_t target) {
  if (display >= target) return target;
  return display + std::max<std::uint32_t>(1, (target - display) / 10);
}

}  // namespace ScoreCount
