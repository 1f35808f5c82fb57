#pragma once
// The ad provider over our ad network (platform/ads): turns the network's callbacks into the
// provider events, keeps the interstitial loading state (idle, loading, loading to show) and
// retries a failed interstitial load twice. After every close and every show failure the
// next interstitial is loaded in advance without showing.
#include <string>

#include "ads/AdReports.h"
#include "ads/AdUnitSettings.h"
#include "ads/AdsProvider.h"
#include "platform/ads/AdSdk.h"

namespace Orbrook::Utils {

class AdsIronSource : public AdsProvider, private platform::ads::AdSdkListener {
 public:
  // `settings` and `reports` may be absent; all three must outlive the provider.
  AdsIronSource(platform::ads::AdSdk& sdk, const AdUnitSettings* settings, AdReports* reports);
  ~AdsIronSource() override;

  [[nodiscard]] std::string Name() override { return "IronSource"; }
  [[nodiscard]] engine::Routine Initialize(std::string keyIronsource,
                                           UserPropertiesTracker* userPropertiesTracker) override;
  void OnAppPaused(bool isPaused) override;
  void OnEnabled() override {}
  void ShowInterstitial() override;
  void ShowRewardVideo() override;
  void ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) override;
  void ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placementName) override;
  void HideBannerAds() override;
  [[nodiscard]] bool IsInterstitialReady() override { return initialized; }
  [[nodiscard]] bool IsRewardVideoReady() override { return initialized; }
  [[nodiscard]] bool IsRewardVideoAvailable() override;

  // Loads an interstitial; shows it once loaded when `thenShow`.
  void RequestInterstial(bool thenShow);

  std::string APP_KEY;
  bool initialized = false;
  int nInterstitialAttempts = 0;
  bool showingInterstitial = false;
  bool requestingInterstitial = false;
  bool isIniBannerAds = false;
  bool isInitInterstitialAds = false;
  bool isInitRewardVideoAds = false;

 private:
  // The network's start-up steps; false where a vendor SDK would have thrown.
  bool StartUp(UserPropertiesTracker* tracker);
  bool InitInterstitial();
  bool InitRewardVideo();
  bool InitBanner();
  void ShowReadyInterstitial();
  bool ShowBanner(AdsBannerSize size, AdsBannerPosition position, const std::string& placement);
  [[nodiscard]] bool BannerActive() const { return !settings_ || settings_->is_banner_active(); }
  [[nodiscard]] bool LateRewardVideo() const { return !settings_ || settings_->is_intertitial_reward_active(); }

  void InterstitialReady() override;
  void InterstitialLoadFailed(const platform::ads::AdError& error) override;
  void InterstitialShowFailed(const platform::ads::AdError& error) override;
  void InterstitialShowSucceeded() override;
  void InterstitialClicked() override;
  void InterstitialOpened() override;
  void InterstitialClosed() override;
  void InterstitialRewarded() override;
  void RewardedVideoOpened() override;
  void RewardedVideoClosed() override;
  void RewardedVideoAvailabilityChanged(bool available) override;
  void RewardedVideoStarted() override;
  void RewardedVideoEnded() override;
  void RewardedVideoRewarded(const platform::ads::AdPlacement& placement) override;
  void RewardedVideoShowFailed(const platform::ads::AdError& error) override;
  void RewardedVideoClicked(const platform::ads::AdPlacement& placement) override;
  void BannerLoaded() override;
  void BannerClicked() override;
  void BannerLeftApplication() override;
  void BannerScreenDismissed() override;
  void BannerScreenPresented() override;

  platform::ads::AdSdk& sdk_;
  const AdUnitSettings* settings_;
  AdReports* reports_;
};

}  // namespace Orbrook::Utils
