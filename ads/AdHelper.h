#pragma once
// The one place the game asks for advertising through: interstitials, rewarded videos and
// banners. It owns the ad-network providers, listens to every event they raise, keeps the
// one interstitial request and the one rewarded request that can be in progress, runs their
// time-outs and retries, falls back from a rewarded video that cannot be shown to an
// interstitial that still grants the reward, and reports every step (AdReports).
//
// The game's screens never call it directly: the game ad facade (AdsManager) does, and sets
// the ad context (song, source, reward type) the reports carry. Service start-up calls
// Initialize once:
//
//   Orbrook::Utils::AdHelper::Instance()->Initialize(settings.ironsrc_android_key, UserPropertiesTracker::Instance());
//
// Every request ends with exactly one of its two callbacks, except where the player closes
// a rewarded video before its reward (the failure callback runs; LastFailureClosedByPlayer()
// tells the caller not to say videos are unavailable). Waits count scaled game time.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdCallback.h"
#include "ads/AdReports.h"
#include "ads/AdsBannerPosition.h"
#include "ads/AdsProvider.h"
#include "ads/ClickShowAdsType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/Orbrook/Utils/RewardType.h"

class UserPropertiesTracker;

namespace Orbrook::Utils {

class AdHelper : public engine::Component {
 public:
  using Action = std::function<void()>;

  static constexpr int NumberRetryIntertitial = 3;
  // Seconds of game time.
  static constexpr double kInterstitialTimeOut = 3;
  static constexpr double kRewardVideoTimeOut = 3;
  static constexpr double kRewardVideoReload = 10;

  AdHelper() = default;
  AdHelper(const AdHelper&) = delete;

  // The singleton; when there is none the engine log gets an error and null is returned.
  [[nodiscard]] static AdHelper* Instance();
  // Whether there is one, without the error line.
  [[nodiscard]] static bool IsInstanceValid() { return static_cast<bool>(instance_); }

  // Creates and starts the providers named in adsProviders; runs once.
  void Initialize(std::string keyIronsource, UserPropertiesTracker* userPropertiesTracker);

  void ShowInterstitial(Action successCallback, Action failCallback, ClickShowAdsType clickShowAdsType);
  void ShowRewardVideo(RewardType type, Action onWatched, Action onFailed);
  // The reward type of the banner calls is not used.
  void ShowBannerAds(RewardType type, AdsBannerPosition position, Action onWatched, Action onFailed);
  void ShowBannerAdsPlacement(RewardType type, AdsBannerPosition position, std::string placement, Action onWatched,
                              Action onFailed);
  void HideBannerAds();
  void DestroyBannerAds() {}
  [[nodiscard]] bool IsBannerReady() const { return true; }

  [[nodiscard]] AdsProvider* GetAdsProvider(const std::string& name) const;
  [[nodiscard]] bool IsAdsProviderInitialized(const std::string& name) const;
  // Shows an interstitial from the first interstitial provider: no callbacks, no reports.
  void TestInterstitial();
  // Waits `timeDelay` seconds, then fails the interstitial request (the game does not use it).
  engine::Routine TimeOutIntertitialAds(float timeDelay);

  // No pacing of its own: the callers pace interstitials.
  [[nodiscard]] static bool CanShowInterstitial() { return true; }
  [[nodiscard]] bool IsAbleToShowInterstitial() const { return true; }
  [[nodiscard]] bool IsInGamePlayScene() const { return false; }

  [[nodiscard]] int RewardVideoProviderCount() const { return static_cast<int>(rewardVideoProviders.size()); }
  [[nodiscard]] bool RewardVideoAvailable() const;
  // A rewarded request is in progress.
  [[nodiscard]] bool LoadingRewardVideo() const { return openingRewardVideo; }
  // The last failure callback ran because the player closed a rewarded video before its end.
  [[nodiscard]] bool LastFailureClosedByPlayer() const { return closedByPlayer_; }

  // The texts reported as `reward` and `ClickType` (empty for values outside the tables).
  [[nodiscard]] static std::string ConvertTypeReward(RewardType type);
  [[nodiscard]] static std::string ConvertTypeClick(ClickShowAdsType type);

  // Provider event handlers (subscribed by Initialize).
  void OnAdsProviderInitialized();
  void OnInterstitialRequest();
  void OnInterstitialFailed();
  void OnInterstitialRequestSuccess();
  void OnInterstitialShowSuccess();
  void OnInterstitialShowFailed();
  void OnInterstitialClosed();
  void OnInterstitialRewareded();
  void OnInterstitialClicked();
  void OnRewardVideoOpened();
  void OnRewardVideoClosed();
  void OnRewardedVideoAvailabilityChanged();
  void OnRewardedVideoAdStarted();
  void OnRewardedVideoAdEnded();
  void OnRewardVideoWatched();
  void OnRewardedVideoAdShowFailed();
  void OnRewardVideoClicked();
  void OnBannerOpen() {}
  void OnBannerWatched();
  void OnBannerAdLoaded();
  void OnBannerAdClicked();
  void OnBannerAdLoadFailed();
  void OnBannerAdLeftAppApplication() {}
  void OnBannerAdScreenDismissed() {}
  void OnBannerAdScreenPresented() {}

  // Provider names to use, in order of preference; the scene may change it before Initialize.
  std::vector<std::string> adsProviders{"IronSource"};
  std::map<std::string, std::unique_ptr<AdsProvider>> adsProvidersMap;
  int nInitializedAdsProviders = 0;
  std::vector<AdsProvider*> interstitialProviders;
  int iInterstitalProvider = 0;
  std::vector<AdsProvider*> rewardVideoProviders;
  int iRewardVideoProvider = 0;
  RewardType typeReward = RewardType::Ruby;
  bool openingRewardVideo = false;
  int indexTimeout = 0;
  ClickShowAdsType clickShowAdsType = ClickShowAdsType::RewardVideoAds;
  AdCallback onRewardVideoWatched;
  AdCallback onRewardVideoFailed;
  AdCallback onIntertitialWatched;
  AdCallback onIntertitialFailed;
  AdCallback onBannerWatched;
  AdCallback onBannerFailed;
  engine::RoutineHandle TimeOutIntertitialRoutine;
  engine::RoutineHandle TimeOutRewardAdsRoutine;
  bool initialized = false;
  int indexIntertitialAdsRetry = 0;
  bool isRewardVideoWathed = false;
  AdParams allParamsDics;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine InterstitialTimeOut();
  engine::Routine RewardVideoTimeOut(int generation);
  engine::Routine TimeLoadingRewardAds();
  void ShowVideoRewardAdsProgress();
  void CheckShowIntertitial();
  void StopInterstitialTimeOut();
  void StopRewardVideoTimeOut();
  // Ends the interstitial request with its failure callback, once.
  void FailInterstitialRequest();
  void FailRewardRequest(bool closedByPlayer);
  void Subscribe(AdsProvider& provider);
  [[nodiscard]] AdsProvider* CurrentRewardVideoProvider() const;

  // Reports.
  void Report(const std::string& name, const AdParams* params = nullptr);
  void ReportFullAds(const std::string& name, const AdParams* params = nullptr,
                     AdReports::Counter counter = AdReports::Counter::None);
  void ReportVideoAds(const std::string& name, const AdParams* params = nullptr,
                      AdReports::Counter counter = AdReports::Counter::None);
  void Count(AdReports::Counter counter);
  [[nodiscard]] AdReports* Reports() const;

  bool interstitialOpen_ = false;  // an interstitial request waits for its outcome
  bool rewardOpen_ = false;        // a rewarded request waits for its outcome (not handed over)
  bool closedByPlayer_ = false;
  engine::RoutineHandle reloadRoutine_;
  inline static engine::Ref<AdHelper> instance_;
};

}  // namespace Orbrook::Utils
