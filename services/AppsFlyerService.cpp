/*
 * Brings attribution up in one pass, run by GameInitialManager once its settings are parsed. Init
 * looks up the client through the scene's services, hands it key and app id before Start, then
 * asks for conversion data and reports the launch. The analytics flag and session event come last.
 */
#include "services/AppsFlyerService.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/services/DesktopServices.h"
#include "services/AnalyticService.h"
#include "services/GameInitialManager.h"

AppsFlyerService* AppsFlyerService::Instance() {
  AppsFlyerService* service = SingletonMono<AppsFlyerService>::Instance();
  if (!service) engine::Log::Error("InterstitialManager instance is null, is this an error?");
  return service;
}

platform::AttributionClient* AppsFlyerService::Client() const {
  platform::DesktopServices* services = GetWorld().Services().Find<platform::DesktopServices>();
  return services ? &services->Attribution() : nullptr;
}

void AppsFlyerService::Init() {
  // The key itself is never written to a log.
  engine::Log::Info("Appsflyer Init:");
  platform::AttributionClient* client = Client();
  // Without a client nothing below runs, so analytics is not told that attribution started.
  if (!client) return;
  const GameInitialManager* manager = GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance() : nullptr;
  const Orbrook::Utils::InitialSettingData* settings = manager ? manager->InitSettingData() : nullptr;
  // Stays empty when there is no manager or its settings were not parsed; the start goes on either
  // way.
  const std::string devKey = settings ? settings->appsflyer_dev_key : std::string();
  client->SetDeveloperKey(devKey);
  client->SetAppId(appId);
  client->Start(devKey);
  client->RequestConversionData("StartUp");
  client->ReportLaunch();
  if (AnalyticService* analytics = AnalyticService::Instance()) {
    analytics->IsInitAppFlyerSuccess(true);
    const AnalyticParams session{{"af_count", std::string("1")}};
    analytics->AppsFlyerLogEvent("af_open_session", &session);
  }
}
