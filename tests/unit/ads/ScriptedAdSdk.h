/*
 * Stands in for the ad network behind the AdSdk interface. A test sets the public result fields,
 * runs the code under test, then reads the counters and recorded values. Subscribe keeps one
 * listener per unit, and On hands it back so the test can call its events directly. Nothing is
 * linked behind the scenes: a load leaves interstitialReady as it was, and a show raises no event.
 */
#pragma once
// An ad network that does what the test says: it counts every call, answers the readiness
// questions from its fields, and raises a unit's events only when the test fires them.
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

class ScriptedAdSdk : public platform::ads::AdSdk {
 public:
  using AdUnit = platform::ads::AdUnit;

  bool initOk = true;
  bool interstitialReady = false;
  bool videoAvailable = false;
  bool showOk = true;
  bool bannerOk = true;
  bool paused = false;
  int loads = 0;
  int interstitialShows = 0;
  int videoShows = 0;
  int bannerLoads = 0;
  int bannerHides = 0;
  std::string userId;
  std::vector<AdUnit> started;
  std::vector<std::string> placements;

  void SetClientSideCallbacks(bool) override {}
  std::string AdvertiserId() override { return "advertiser-1"; }
  void ValidateIntegration() override {}
  std::string PluginVersion() override { return "scripted"; }
  void SetUserId(const std::string& id) override { userId = id; }
  // An empty key fails even with initOk set. Only successful calls reach started, in call order,
  // and a unit initialised twice appears twice.
  bool Init(const std::string& appKey, AdUnit unit) override {
    if (!initOk || appKey.empty()) return false;
    started.push_back(unit);
    return true;
  }
  // A later call replaces the unit's listener, and nullptr clears it. The pointer is not owned, so
  // the listener must still be alive when On is used.
  void Subscribe(AdUnit unit, platform::ads::AdSdkListener* listener) override {
    listeners_[static_cast<int>(unit)] = listener;
  }
  void LoadInterstitial() override { ++loads; }
  bool IsInterstitialReady() override { return interstitialReady; }
  // Refused shows are counted too, and readiness is not checked.
  bool ShowInterstitial() override {
    ++interstitialShows;
    return showOk;
  }
  bool IsRewardedVideoAvailable() override { return videoAvailable; }
  bool ShowRewardedVideo() override {
    ++videoShows;
    return showOk;
  }
  bool LoadBanner(platform::ads::BannerSize, platform::ads::BannerPosition, const std::string& placement) override {
    ++bannerLoads;
    placements.push_back(placement);
    return bannerOk;
  }
  void HideBanner() override { ++bannerHides; }
  void OnApplicationPause(bool value) override { paused = value; }

  [[nodiscard]] bool Started(AdUnit unit) const {
    for (AdUnit u : started) {
      if (u == unit) return true;
    }
    return false;
  }
  // The listener of a unit, to fire its events; a unit nobody listens to gets a sink.
  [[nodiscard]] platform::ads::AdSdkListener& On(AdUnit unit) {
    platform::ads::AdSdkListener* listener = listeners_[static_cast<int>(unit)];
    return listener ? *listener : sink_;
  }
  [[nodiscard]] bool Subscribed(AdUnit unit) const { return listeners_[static_cast<int>(unit)] != nullptr; }
  platform::ads::AdSdkListener& Interstitial() { return On(AdUnit::Interstitial); }
  platform::ads::AdSdkListener& Video() { return On(AdUnit::RewardedVideo); }
  platform::ads::AdSdkListener& Banner() { return On(AdUnit::Banner); }

 private:
  // Indexed by the AdUnit value without a bounds check, so the values must stay within 0 to 2.
  platform::ads::AdSdkListener* listeners_[3] = {nullptr, nullptr, nullptr};
  platform::ads::AdSdkListener sink_;
};
