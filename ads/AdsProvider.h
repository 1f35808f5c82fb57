#pragma once
// One ad network behind a fixed set of operations and events, so the ad helper can ask for
// interstitials, rewarded videos and banners without knowing the network. A provider raises
// its events on the main thread; the helper subscribes to all of them, in declaration order.
#include <string>

#include "ads/AdCallback.h"
#include "ads/AdsBannerPosition.h"
#include "ads/AdsBannerSize.h"
#include "engine/routine/Routine.h"

class UserPropertiesTracker;

namespace Orbrook::Utils {

class AdsProvider {
 public:
  virtual ~AdsProvider() = default;

  // The provider's name, also its key in the helper's provider map.
  [[nodiscard]] virtual std::string Name() = 0;
  // A routine that starts the network; it must raise OnInitialized when done. The helper
  // runs it on its own object. `userPropertiesTracker` may be absent.
  [[nodiscard]] virtual engine::Routine Initialize(std::string keyIronsource,
                                                   UserPropertiesTracker* userPropertiesTracker) = 0;
  virtual void OnAppPaused(bool isPaused) = 0;
  // Called at the end of a successful start.
  virtual void OnEnabled() = 0;
  // Shows an interstitial, loading one first when needed.
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardVideo() = 0;
  virtual void ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) = 0;
  virtual void ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placementName) = 0;
  virtual void HideBannerAds() = 0;
  // Usable for interstitials: decides whether the helper lists it for them.
  [[nodiscard]] virtual bool IsInterstitialReady() = 0;
  // Usable for rewarded videos (and banners).
  [[nodiscard]] virtual bool IsRewardVideoReady() = 0;
  // A rewarded video can be shown now.
  [[nodiscard]] virtual bool IsRewardVideoAvailable() = 0;

  AdCallback OnInitialized;
  AdCallback OnInterstitialRequest;
  AdCallback OnInterstitialRequestFailed;
  AdCallback OnInterstitialRequestSuccess;
  AdCallback OnInterstitialShowSuccess;
  AdCallback OnInterstitialShowFailed;
  AdCallback OnInterstitialClosed;
  AdCallback OnInterstitialRewareded;
  AdCallback OnInterstitialClicked;
  AdCallback OnRewardVideoOpened;
  AdCallback OnRewardVideoClosed;
  AdCallback OnRewardedVideoAvailabilityChanged;
  AdCallback OnRewardedVideoAdStarted;
  AdCallback OnRewardedVideoAdEnded;
  AdCallback OnRewardedVideoAdRewarded;
  AdCallback OnRewardedVideoAdShowFailed;
  AdCallback OnRewardedVideoAdClicked;
  AdCallback OnBannerOpen;
  AdCallback OnBannerWatched;
  AdCallback OnBannerAdLoaded;
  AdCallback OnBannerAdClicked;
  AdCallback OnBannerAdLoadFailed;
  AdCallback OnBannerAdLeftApplication;
  AdCallback OnBannerAdScreenDismissed;
  AdCallback OnBannerAdScreenPresented;

 protected:
  AdsProvider() = default;
  AdsProvider(const AdsProvider&) = delete;
  AdsProvider& operator=(const AdsProvider&) = delete;
};

}  // namespace Orbrook::Utils
