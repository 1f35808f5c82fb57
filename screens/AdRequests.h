#pragma once
// The ad calls the screens make (a rewarded video, an interstitial). The game's ad facade
// registers its implementation when the game scene is built; until one does, the default
// answers every request with its failure callback at once: a video is "not available" and
// an interstitial is skipped, so the screens go on exactly as when the device is offline.
#include <functional>

#include "framework/Orbrook/Utils/RewardType.h"
#include "game/Item_Source.h"

using Callback = std::function<void()>;

class AdRequests {
 public:
  virtual ~AdRequests() = default;
  virtual void ShowVideoAds(int /*indexSong_*/, Item_Source /*item_Source_*/, Orbrook::Utils::RewardType /*video_type*/,
                            Callback /*cb_succeed*/, Callback cb_failed) {
    if (cb_failed) cb_failed();
  }
  virtual void ShowIntertitial(int /*indexSong_*/, Item_Source /*item_Source_*/, Callback /*cb_succeed*/,
                               Callback cb_failed) {
    if (cb_failed) cb_failed();
  }
  // Whether the request that last failed ended because the player closed its video before
  // the reward: the screens then go on without telling them videos are unavailable.
  [[nodiscard]] virtual bool LastFailureClosedByPlayer() const { return false; }

  // The registered implementation, or the default. The implementation must outlive its
  // registration; pass nullptr to clear it.
  [[nodiscard]] static AdRequests& Get() {
    static AdRequests none;
    return current_ ? *current_ : none;
  }
  static void Set(AdRequests* requests) { current_ = requests; }

 private:
  static inline AdRequests* current_ = nullptr;
};
