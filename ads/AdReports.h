#pragma once
// Where the ad helper's reports go. Every ad step is logged through the analytics routing
// (to the engine's analytics and Firebase), most are reported a second time as the game's ad
// event with the ad context (song, source and, for videos, the reward type), and some count
// in a user-property counter. The composition root provides one in the scene's services over
// the analytics services; without one nothing is reported.
#include <string>
#include <utility>
#include <vector>

#include "game/Item_Source.h"

class UserPropertiesTracker;

namespace Orbrook::Utils {

// Parameters of an ad event, in order: name and text ("Error" = "Time out").
using AdParams = std::vector<std::pair<std::string, std::string>>;

class AdReports {
 public:
  // The user-property counters the ad events raise.
  enum class Counter {
    None,
    InterstitialClick,
    InterstitialShow,
    InterstitialFinish,
    RewardVideoClick,
    RewardVideoShow,
    RewardVideoFinish,
    BannerAdsClick,
    BannerAdsShow,
  };

  virtual ~AdReports() = default;
  // The routing's LogEvent to ALL_EXCLUDE_APPSFLYER; `params` may be absent.
  virtual void LogEvent(const std::string& name, const AdParams* params) = 0;
  // The game's second report of an interstitial and a video step.
  virtual void fullads_event(int songindex, Item_Source item_source, const std::string& name) = 0;
  virtual void videoads_event(int songindex, Item_Source item_source, const std::string& type,
                              const std::string& name) = 0;
  // One more on `counter` in the user-property tracker.
  virtual void Count(Counter counter) = 0;
  // The provider's advertiser id as the user id of `tracker` (the one start-up passed).
  virtual void SetUID(UserPropertiesTracker& tracker, const std::string& uid) = 0;
};

}  // namespace Orbrook::Utils
