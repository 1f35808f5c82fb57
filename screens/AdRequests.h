#pragma once
// The ad calls the screens make (a rewarded video, an interstitial). The game's ad facade
// implements them and the composition root provides it in the scene's services. The screens
// call through AdCalls, which treats a scene without an ad layer as a device that is offline.
#include <functional>

#include "framework/Orbrook/Utils/RewardType.h"
#include "game/Item_Source.h"

using Callback = std::function<void()>;

class AdRequests {
 public:
  virtual ~AdRequests() = default;
  // Exactly one of the callbacks runs, now or later: cb_succeed once the video was watched.
  virtual void ShowVideoAds(int indexSong_, Item_Source item_Source_, Orbrook::Utils::RewardType video_type,
                            Callback cb_succeed, Callback cb_failed) = 0;
  // Exactly one of the callbacks runs, now or later.
  virtual void ShowIntertitial(int indexSong_, Item_Source item_Source_, Callback cb_succeed, Callback cb_failed) = 0;
  // Whether the request that last failed ended because the player closed its video before
  // the reward: the screens then go on without telling them videos are unavailable.
  [[nodiscard]] virtual bool LastFailureClosedByPlayer() const { return false; }
};
