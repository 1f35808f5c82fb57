#pragma once
// A headless scene with the ad helper over a scripted ad network, its reports written down,
// and the provider's start-up settings chosen by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdHelper.h"
#include "ads/AdUnitSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"
#include "tests/unit/ads/RecordedReports.h"
#include "tests/unit/ads/ScriptedAdSdk.h"

class UnitSwitches : public Orbrook::Utils::AdUnitSettings {
 public:
  bool banner = false;
  bool lateVideo = false;
  [[nodiscard]] bool is_banner_active() const override { return banner; }
  [[nodiscard]] bool is_intertitial_reward_active() const override { return lateVideo; }
};

// Counts a callback's calls.
struct Calls {
  int succeeded = 0;
  int failed = 0;
  [[nodiscard]] Orbrook::Utils::AdHelper::Action Ok() {
    return [this] { ++succeeded; };
  }
  [[nodiscard]] Orbrook::Utils::AdHelper::Action Fail() {
    return [this] { ++failed; };
  }
};

class AdsFixture : public ::testing::Test {
 protected:
  using AdHelper = Orbrook::Utils::AdHelper;
  using RewardType = Orbrook::Utils::RewardType;
  using ClickShowAdsType = Orbrook::Utils::ClickShowAdsType;

  AdsFixture() {
    engine::World& world = app.World();
    world.Services().Provide<platform::ads::AdSdk>(sdk);
    world.Services().Provide<Orbrook::Utils::AdReports>(reports);
    world.Services().Provide<Orbrook::Utils::AdUnitSettings>(switches);
    helper = &world.CreateObject("AdHelper").AddComponent<AdHelper>();
    logHook_ = engine::Log::AddHook([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  ~AdsFixture() override { engine::Log::RemoveHook(logHook_); }

  // Starts the helper with its provider, its preloaded interstitial answered as `preload`.
  void Start(bool preloadReady = true) {
    helper->Initialize("app-key", nullptr);
    app.RunSeconds(1.05);  // the provider preloads an interstitial 1 s after its start
    if (preloadReady) {
      sdk.interstitialReady = true;
      sdk.Interstitial().InterstitialReady();
    }
    reports.Clear();
  }
  [[nodiscard]] int LogCount(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  testing_support::HeadlessApp app;
  ScriptedAdSdk sdk;
  RecordedReports reports;
  UnitSwitches switches;
  AdHelper* helper = nullptr;
  std::vector<std::string> log;

 private:
  int logHook_ = 0;
};
