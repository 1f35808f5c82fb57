#pragma once
// One way of showing the maker's house ads: activation with a description of the device and
// the app, a start routine, and the three shows. Its 16 events are raised by providers
// that hear of their ads themselves; the plug-in provider reports through the helper's
// LogEvent instead.
#include <string>

#include "ads/AdCallback.h"
#include "engine/routine/Routine.h"

namespace Orbrook::CrossPromotion {

class InHouseCrossPromotionProvider {
 public:
  using Event = Orbrook::Utils::AdCallback;
  virtual ~InHouseCrossPromotionProvider() = default;

  virtual void ActiveEngine(std::string params) = 0;
  [[nodiscard]] virtual engine::Routine Initialize() = 0;
  virtual void OnAppPaused(bool isPaused) = 0;
  virtual void OnEnabled() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardVideo() = 0;
  virtual void ShowBanner() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady() = 0;

  Event OnInitIntertitialAds;
  Event OnInterstitialRequest;
  Event OnInterstitialRequestFailed;
  Event OnInterstitialRequestSuccess;
  Event OnInterstitialShowSuccess;
  Event OnInterstitialClosed;
  Event OnInterstitialEnd;
  Event OnInterstitialClicked;
  Event OnInitRewardAds;
  Event OnRewardVideoRequest;
  Event OnRewardVideoShowSuccess;
  Event OnRewardVideoClosed;
  Event OnRewardedVideoAdsRequestSuccess;
  Event OnRewardedVideoAdEnded;
  Event OnRewardedVideoAdRequestFailed;
  Event OnRewardedVideoAdClicked;

 protected:
  InHouseCrossPromotionProvider() = default;
  InHouseCrossPromotionProvider(const InHouseCrossPromotionProvider&) = delete;
  InHouseCrossPromotionProvider& operator=(const InHouseCrossPromotionProvider&) = delete;
};

}  // namespace Orbrook::CrossPromotion
