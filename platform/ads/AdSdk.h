#pragma once
// The interface of our ad network stand-in, in the shape a mediation SDK offers: start-up
// per ad unit with the app key, interstitial load (answered exactly once: ready or load
// failed), show, rewarded-video availability and show, banner load and hide, and the app's
// pause. Events reach the listener subscribed for their unit, always on the main thread and
// never inside the call that caused them. AdNetwork is the working implementation; tests
// script their own.
//
// Calls that a vendor SDK would answer with an exception answer false here.
#include <string>

namespace platform::ads {

enum class AdUnit { Interstitial, RewardedVideo, Banner };
enum class BannerPosition { Top, Bottom };

struct AdError {
  int code = 0;
  std::string description;
};

struct AdPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

struct BannerSize {
  int width = 0;
  int height = 0;
};

// Every event an ad unit raises; a listener overrides those of its unit.
class AdSdkListener {
 public:
  virtual ~AdSdkListener() = default;
  virtual void InterstitialReady() {}
  virtual void InterstitialLoadFailed(const AdError& /*error*/) {}
  virtual void InterstitialShowFailed(const AdError& /*error*/) {}
  virtual void InterstitialShowSucceeded() {}
  virtual void InterstitialClicked() {}
  virtual void InterstitialOpened() {}
  virtual void InterstitialClosed() {}
  virtual void InterstitialRewarded() {}

  virtual void RewardedVideoOpened() {}
  virtual void RewardedVideoClosed() {}
  virtual void RewardedVideoAvailabilityChanged(bool /*available*/) {}
  virtual void RewardedVideoStarted() {}
  virtual void RewardedVideoEnded() {}
  virtual void RewardedVideoRewarded(const AdPlacement& /*placement*/) {}
  virtual void RewardedVideoShowFailed(const AdError& /*error*/) {}
  virtual void RewardedVideoClicked(const AdPlacement& /*placement*/) {}

  virtual void BannerLoaded() {}
  virtual void BannerLoadFailed(const AdError& /*error*/) {}
  virtual void BannerClicked() {}
  virtual void BannerLeftApplication() {}
  virtual void BannerScreenDismissed() {}
  virtual void BannerScreenPresented() {}
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void SetClientSideCallbacks(bool enabled) = 0;
  // This machine's advertising identifier.
  [[nodiscard]] virtual std::string AdvertiserId() = 0;
  // Checks the integration and logs what it finds.
  virtual void ValidateIntegration() = 0;
  [[nodiscard]] virtual std::string PluginVersion() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // Starts one ad unit; false when it cannot start (no app key). A rewarded-video unit
  // starts loading its first video at once.
  virtual bool Init(const std::string& appKey, AdUnit unit) = 0;
  // The listener of a unit's events (null: none); it must outlive its subscription.
  virtual void Subscribe(AdUnit unit, AdSdkListener* listener) = 0;

  virtual void LoadInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady() = 0;
  virtual bool ShowInterstitial() = 0;
  [[nodiscard]] virtual bool IsRewardedVideoAvailable() = 0;
  virtual bool ShowRewardedVideo() = 0;
  // An empty placement is the default one.
  virtual bool LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) = 0;
  virtual void HideBanner() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace platform::ads
