#pragma once
// Our ad network: the AdSdk that really shows ads in the window. Ads come from the ad
// server's inventory (AdLoad); the switches of AdNetworkSettings decide how often a load
// finds an ad, how long it takes, how often a show fails, or that loads never answer.
// Shown ads are AdOverlay (interstitials, rewarded videos) and a banner strip.
//
// One per App (Of), a subsystem stepped at the start of every frame on unscaled time: loads
// answer there, and every event is delivered there, on the main thread, to the listener
// subscribed for its unit at that moment. Draws of fill and show failure come from the run's
// seeded stream "ads" (Seed() pins it for a test).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"
#include "engine/core/RandomStream.h"
#include "engine/scene/Ref.h"
#include "platform/ads/AdLoad.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdSdk.h"

namespace platform::ads {

class AdBanner;

class AdNetwork : public AdSdk, public engine::Subsystem {
 public:
  explicit AdNetwork(engine::App& app);
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The App's network, made on first use.
  static AdNetwork& Of(engine::App& app);

  void Configure(AdNetworkSettings settings);
  [[nodiscard]] const AdNetworkSettings& Settings() const { return settings_; }
  void Seed(std::uint32_t seed) { random_.seed(seed); }

  void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
  [[nodiscard]] std::string AdvertiserId() override;
  void ValidateIntegration() override;
  [[nodiscard]] std::string PluginVersion() override { return "netswish-ads 1.0"; }
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  bool Init(const std::string& appKey, AdUnit unit) override;
  void Subscribe(AdUnit unit, AdSdkListener* listener) override;

  void LoadInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady() override { return readyInterstitial_.has_value(); }
  bool ShowInterstitial() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override { return readyVideo_.has_value(); }
  bool ShowRewardedVideo() override;
  bool LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) override;
  void HideBanner() override;
  void OnApplicationPause(bool paused) override;

  // The ad on screen, or null.
  [[nodiscard]] AdOverlay* Shown() const { return overlay_.Get(); }

 private:
  struct PendingLoad {
    std::unique_ptr<AdLoad> load;
    double due = 0;  // unscaled time before which it does not answer
  };
  using Event = std::function<void(AdSdkListener&)>;

  void Step();
  void Clear();
  void Raise(AdUnit unit, Event event);
  [[nodiscard]] std::unique_ptr<AdLoad> StartLoad(CreativeKind kind);
  [[nodiscard]] bool Draw(double share);
  [[nodiscard]] double Now() const;
  void LoadVideo();
  void StepInterstitials();
  void StepVideo();
  void StepBanner();

  engine::App& app_;
  int hook_ = 0;
  int shutdownHook_ = 0;
  AdNetworkSettings settings_;
  engine::RandomStream random_{"ads"};  // the run's seed decides fill and show failures
  bool clientSideCallbacks_ = false;
  std::string userId_;
  bool unitStarted_[3] = {false, false, false};
  AdSdkListener* listeners_[3] = {nullptr, nullptr, nullptr};
  std::deque<std::pair<AdUnit, Event>> events_;

  std::deque<PendingLoad> interstitialLoads_;
  std::optional<LoadedAd> readyInterstitial_;
  std::optional<PendingLoad> videoLoad_;
  std::optional<LoadedAd> readyVideo_;
  double videoRetryAt_ = -1;
  double videoRetryDelay_ = 0;
  std::optional<PendingLoad> bannerLoad_;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  BannerSize bannerSize_{};
  engine::Ref<AdOverlay> overlay_;
  engine::Ref<AdBanner> banner_;
  bool paused_ = false;
};

}  // namespace platform::ads
