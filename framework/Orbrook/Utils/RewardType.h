#pragma once
// What a rewarded video is for; reported with the ad events.
#include <cstdint>

namespace Orbrook::Utils {

enum class RewardType : std::int32_t {
  Ruby = 0,
  Energy = 1,
  Continue = 2,
  MultiplyRewards = 3,
  UnlockSong = 4,
  UnlockBall = 5,
  Custom = 6,
};

}  // namespace Orbrook::Utils
