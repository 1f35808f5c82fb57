/*
 * Drives the start-up of the game's services from one settings JSON. Start parses it, creates the
 * main-thread dispatcher, starts Firebase and launches a short delayed routine that initialises
 * ads and attribution, but only if the settings were read. Firebase does not wait for that: its
 * answers come through the two callbacks held between OnEnable and OnDisable, the first setting
 * the remote configuration defaults, the second reading the values back into the log.
 */
#include "services/GameInitialManager.h"

#include <array>
#include <charconv>

#include "ads/AdHelper.h"
#include "engine/core/Log.h"
#include "framework/Development.h"
#include "services/AnalyticValue.h"
#include "services/AppsFlyerService.h"
#include "services/DoOnMainThread.h"
#include "services/FirebaseManager.h"
#include "services/UserPropertiesTracker.h"

void GameInitialManager::Start() {
  if (settingJson) {
    std::string error;
    initSettingData = Orbrook::Utils::InitialSettingData::Parse(*settingJson, error);
    // A failed parse is logged and start-up carries on; errorConfig below records it for the
    // routine.
    if (!initSettingData) engine::Log::Error("Orb GameInitialManager Exception:", error);
  }
  errorConfig = !initSettingData;
  // Creates the dispatcher before Firebase starts, because Firebase's answers are queued on it and
  // run from its Update.
  Orbrook::Utils::DoOnMainThread::Instance()->Initial();
  if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->Init();
  StartRoutine(InitialServiceRoutine());
  if (gmCommand) gmCommand->SetActive(false);
}

// The lambdas capture this in static lists that can outlive the component, so OnDisable has to
// remove both by the ids kept here.
void GameInitialManager::OnEnable() {
  fetchSubscription_ =
      FirebaseManager::AddRemoteConfigFetchComplete([this](bool result) { OnRemoteConfigFetchComplete(result); });
  dependencySubscription_ =
      FirebaseManager::AddCheckFirebaseDependencyFinish([this](bool result) { CheckFirebaseDependencyFinish(result); });
}

void GameInitialManager::OnDisable() {
  FirebaseManager::RemoveRemoteConfigFetchComplete(fetchSubscription_);
  FirebaseManager::RemoveCheckFirebaseDependencyFinish(dependencySubscription_);
}

engine::Routine GameInitialManager::InitialServiceRoutine() {
  co_await engine::WaitForSeconds{0.1f};
  // InitialService dereferences initSettingData without a check, so the routine must end here when
  // there are no settings.
  if (errorConfig) {
    ShowLog("Orb Cannot Initial any Service dueto Error setting Json, please drag BuildGame/BuildSetting.json to "
            "GameInitialManager->settingJson");
    co_return;
  }
  InitialService();
}

void GameInitialManager::InitialService() {
  ShowLog("GameInitialManager:InitialService");
  // Applied first, so the logging switch from the settings is in force while the services below
  // start.
  Development::SetActiveLog(initSettingData->enable_log_analytics);
  if (Orbrook::Utils::AdHelper* ads = Orbrook::Utils::AdHelper::Instance()) {
    ads->Initialize(initSettingData->ironsrc_android_key, UserPropertiesTracker::Instance());
  }
  if (AppsFlyerService* appsFlyer = AppsFlyerService::Instance()) appsFlyer->Init();
  ShowLog("Finish Initilal all third party services");
}

void GameInitialManager::ShowGM(bool isShow) {
  if (gmCommand) gmCommand->SetActive(isShow);
}

// Answers true while no settings are loaded; once they are, enable_log_analytics decides.
bool GameInitialManager::IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }

void GameInitialManager::ShowLog(const std::string& log) const {
  if (initSettingData && initSettingData->enable_log_analytics) engine::Log::Warning("GameInitialManager->", log);
}

void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
  // Defaults need a working service, so they are set only on a positive answer. This runs before
  // the end of the start-up fetch is handled.
  if (result) SetDefaultValueForRemoteConfig();
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
  Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", engine::LogLevel::Warning);
  const FirebaseManager* firebase = FirebaseManager::Instance();
  FirebaseServices* services = firebase ? firebase->Services() : nullptr;
  if (!services) return;
  // The explicit types choose the ConfigDefault alternative: std::int64_t{1} is held as an
  // integer, 2.0 as a double.
  services->SetDefaults({{"orb_test_value", std::string("default value")},
                         {"default_max_games_between_interstitial_ads", std::int64_t{1}},
                         {"delay_in_seconds_between_interstitial_ads", 2.0},
                         {"variable_not_setup_in_remote_config", std::string("not setup variable")}});
}

void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
  Development::Log(std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (result ? "True" : "False"),
                   engine::LogLevel::Warning);
  const FirebaseManager* firebase = FirebaseManager::Instance();
  if (!firebase) return;
  // FirebaseManager activates a successful fetch before raising this callback, so these reads see
  // the new values. After a failed fetch nothing was activated, and they give whatever was in
  // force before. The values are only logged here.
  const std::string test = firebase->GetStringValueRemoteConfig("orb_test_value");
  const std::int64_t games = firebase->GetLongValueRemoteConfig("default_max_games_between_interstitial_ads");
  const double delay = firebase->GetDoubleValueRemoteConfig("delay_in_seconds_between_interstitial_ads");
  const std::string missing = firebase->GetStringValueRemoteConfig("variable_not_setup_in_remote_config");
  Development::Log(engine::Concat("Get Remote Config ==>", test, ",", TextOf(AnalyticValue(games)), ",",
                                  TextOf(AnalyticValue(delay)), ",", missing),
                   engine::LogLevel::Warning);
}
