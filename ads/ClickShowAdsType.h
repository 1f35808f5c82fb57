#pragma once
// Why an ad is being shown; reported as `ClickType` with the ad events.
#include <cstdint>
#include <string>

namespace Orbrook::Utils {

enum class ClickShowAdsType : std::int32_t {
  IntertitialAds = 0,          // not used by the game
  RewardVideoAds = 1,
  NoRewardCallIntertitial = 2,  // an interstitial asked for by the game, or shown in place of a video
};

}  // namespace Orbrook::Utils
