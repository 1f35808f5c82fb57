/*
 * Decides whether events may be recorded and where they go, then starts the desktop services and
 * builds the scene's service objects on top of them. The desktop services belong to the App and
 * are made once, so the analytics choice is fixed by the first call that makes them.
 * BuildServiceObjects runs for each game scene and takes that choice from them. The build settings
 * file is read for the collector's address and again for the start-up manager.
 */
#include "app/ServiceStartup.h"

#include <cstdlib>
#include <string_view>

#include "app/wiring/AnalyticsLink.h"
#include "app/wiring/ConsolePresence.h"
#include "app/wiring/RemoteValuesLink.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"
#include "platform/services/DesktopServices.h"
#include "services/AnalyticControl.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/DesktopFirebaseServices.h"
#include "services/FirebaseManager.h"
#include "services/GameInitialManager.h"
#include "services/InitialSettingData.h"
#include "screens/CanvasManager.h"
#include "services/UserPropertiesTracker.h"

namespace app {
namespace {

constexpr const char* kBuildSettingsFile = "build-settings.json";
constexpr float kRemoteConfigExpiryHours = 12;

// Unset, empty and "0" mean tracking is not refused. Every other text refuses it, even "false".
bool DoNotTrack() {
  const char* value = std::getenv("DO_NOT_TRACK");
  return value && *value && std::string_view(value) != "0";
}

bool IsHttpUrl(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The collector: the command line's, else the build settings'; never logged (it may carry a token).
std::string CollectorUrl(const ServicesOptions& options) {
  // A command-line value wins even when it is empty: the result is then no collector, and the
  // build settings are not consulted.
  if (options.collectorUrl) return *options.collectorUrl;
  const std::optional<std::string> text = ReadBuildSettings();
  if (!text) return {};
  std::string error;
  const auto settings = Orbrook::Utils::InitialSettingData::Parse(*text, error);
  // Settings that do not parse are treated here like settings without an address: no collector and
  // no message.
  if (!settings || settings->analytics_url.empty()) return {};
  if (!IsHttpUrl(settings->analytics_url)) {
    engine::Log::Warning("Analytics: the build settings' analytics_url is not an http:// or https:// address; "
                         "events stay on this machine");
    return {};
  }
  return settings->analytics_url;
}

}  // namespace

// All three must agree: the run's options, the environment and the player's stored setting. A
// player who has never chosen counts as 1, which is on.
bool AnalyticsAllowed(const ServicesOptions& options) {
  return options.analytics && !DoNotTrack() && engine::SettingsStore::Instance().GetInt("analytics", 1) != 0;
}

platform::DesktopServices& EnsureDesktopServices(engine::App& app, const ServicesOptions& options) {
  // Once the services exist, the options of later calls are ignored.
  if (auto* existing = app.GetSubsystem<platform::DesktopServices>()) return *existing;
  const bool recording = AnalyticsAllowed(options);
  // With recording off the build settings are not even opened for an address, and the services get
  // an empty one.
  const std::string collector = recording ? CollectorUrl(options) : std::string();
  if (!recording) {
    engine::Log::Info("Analytics is off for this run: no event is recorded or sent");
  } else if (!collector.empty()) {
    engine::Log::Info("Analytics: events are recorded in ", (engine::Paths::Data() / platform::DesktopServices::kEventsFile).string(),
                      " and sent to the collector");
  }
  // The services get the settings store through a function, so they fetch it when they need it
  // rather than hold a pointer from the start.
  return app.AddSubsystem<platform::DesktopServices>(
      app, platform::DesktopServicesSettings{.dataDir = engine::Paths::Data(),
                                             .contentBaseUrl = GameData::ContentBaseUrl(),
                                             .collectorUrl = collector,
                                             .recording = recording,
                                             .settings = [] { return &engine::SettingsStore::Instance(); }});
}

// Answers none both for a missing file, with a warning, and for an unreadable one, with an error;
// callers must manage without the text.
std::optional<std::string> ReadBuildSettings() {
  const std::filesystem::path file = engine::Paths::Assets() / kBuildSettingsFile;
  // With an error code exists() does not throw when the check itself fails; it answers false, and
  // the file counts as missing.
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) {
    engine::Log::Warning("No build settings at ", file.string(), "; the services start without them");
    return std::nullopt;
  }
  engine::FileText text = engine::ReadFileText(file);
  if (!text) {
    engine::Log::Error("Build settings unreadable: ", text.error);
    return std::nullopt;
  }
  // The move is spelled out because returning a member of a local object would otherwise copy the
  // text.
  return std::move(text.text);
}

void BuildServiceObjects(engine::World& world, CanvasManager& manager) {
  engine::App* app = engine::App::Current();
  // Without a current App there is nothing to own the desktop services, so none of the service
  // objects is made.
  if (!app) return;
  // Called without options: services made earlier in the run are returned with the choices they
  // were started with.
  platform::DesktopServices& desktop = EnsureDesktopServices(*app);
  engine::SceneServices& services = world.Services();
  // Provided, not emplaced: the App owns this object and the scene only refers to it.
  services.Provide<platform::DesktopServices>(desktop);
  services.Emplace<FirebaseServices, DesktopFirebaseServices>(desktop);
  services.Emplace<AnalyticsHooks, AnalyticsLink>(manager);
  services.Emplace<RemoteValuesView, RemoteValuesLink>();

  // The counters outlive the scene: the first game scene's tracker stays.
  world.CreateObject("UserPropertiesTracker").AddComponent<UserPropertiesTracker>();
  AnalyticService& analytics = world.CreateObject("[@AnalyticService]").AddComponent<AnalyticService>();
  // Follows what the desktop services really do in this run, not the stored setting, which may
  // have changed since they were made.
  analytics.isEnableAnalytics = desktop.Recording();
  world.CreateObject("AnalyticControl").AddComponent<AnalyticControl>();
  FirebaseManager& firebase = world.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
  // These switches are on in every run; the analytics choice is applied through Recording()
  // instead.
  firebase.enableFirebaseAnalytic = true;
  firebase.enableFirebaseRemoteConfig = true;
  firebase.enableFirebaseCloudMessage = true;
  firebase.remoteConfigFetchTimeExpire = kRemoteConfigExpiryHours;
  world.CreateObject("AppsFlyerService").AddComponent<AppsFlyerService>();
  GameInitialManager& startup = world.CreateObject("GameInitialManager").AddComponent<GameInitialManager>();
  // Stays empty when the file is missing or unreadable, and the start-up manager is still created.
  startup.settingJson = ReadBuildSettings();
  // The developer console (made once per run, kept across scenes) is the start-up's gmCommand.
  if (auto* console = world.FindObjectOfType<Fennic::GMConsole::GMCommandMobileConsole>(true)) {
    // The search above includes inactive objects, as the console is usually hidden at this point.
    engine::GameObject& object = console->GetGameObject();
    startup.gmCommand = engine::Ref<engine::GameObject>(&object);
    auto& presence = world.CreateObject("ConsolePresence").AddComponent<ConsolePresence>();
    presence.startup = engine::Ref<GameInitialManager>(&startup);
    // AttachDeveloperConsole adds DeveloperRun only for the developer option, so its presence
    // tells the two kinds of run apart.
    presence.developer = object.GetComponent<DeveloperRun>() != nullptr;
  }
}

}  // namespace app
