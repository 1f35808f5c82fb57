/*
 * Sets up the ad network for the program and wires a scene's ad services to it. ConfigureAdNetwork
 * resolves the switches and gives the house-ads plug-in and the network the same server address.
 * BuildAdLayer then offers that network, looked up by App and not by scene, and adds the helper,
 * the facade and the report services.
 */
#include "app/AdsLink.h"

#include "app/wiring/AdReportsLink.h"
#include "app/wiring/InterstitialTestLink.h"
#include "ads/AdHelper.h"
#include "ads/AdsManager.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "game/GameData.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/HouseAdsPlugin.h"

namespace app {

bool ConfigureAdNetwork(engine::App& app, const std::optional<std::string>& switches, std::string& error) {
  platform::ads::AdNetworkSettings settings = platform::ads::AdNetworkSettings::FromStore({});
  if (switches) {
    // On a bad switch the function returns before the plug-in or the network is touched.
    auto parsed = platform::ads::AdNetworkSettings::Parse(*switches, settings, error);
    if (!parsed) return false;
    settings = std::move(*parsed);
  }
  settings.serverUrl = GameData::ContentBaseUrl();
  // Has to come before Configure, which receives the settings by move and may leave serverUrl
  // empty.
  platform::ads::HouseAdsPlugin::Of(app).SetServer(settings.serverUrl);
  platform::ads::AdNetwork::Of(app).Configure(std::move(settings));
  return true;
}

void BuildAdLayer(engine::World& world) {
  if (engine::App* app = engine::App::Current()) {
    platform::ads::AdNetwork& network = platform::ads::AdNetwork::Of(*app);
    // Configure takes a whole settings object, so a copy keeps the network's other values while
    // the missing address is filled in.
    if (network.Settings().serverUrl.empty()) {
      platform::ads::AdNetworkSettings settings = network.Settings();
      settings.serverUrl = GameData::ContentBaseUrl();
      network.Configure(std::move(settings));
    }
    world.Services().Provide<platform::ads::AdSdk>(network);
  }
  // One object serves both as AdReports and as AdUnitSettings.
  auto& reports = world.Services().Emplace<Orbrook::Utils::AdReports, AdReportsLink>();
  world.Services().Provide<Orbrook::Utils::AdUnitSettings>(reports);
  // The helper first: the facade joins its completion callbacks when it is enabled.
  // Service start-up initialises it 0.1 s after the scene starts.
  world.CreateObject("AdHelper").AddComponent<Orbrook::Utils::AdHelper>();
  AdsManager& facade = world.CreateObject("AdsManager").AddComponent<AdsManager>();
  world.Services().Provide<AdRequests>(facade);
  world.Services().Emplace<InterstitialTest, InterstitialTestLink>();
}

}  // namespace app
