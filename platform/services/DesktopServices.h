#pragma once
// The desktop stand-ins of the outside services, made once per App and kept until it ends:
// the event store with its three back ends (the engine's analytics, the analytics of the
// remote-configuration service, attribution) and, with a collector URL, its upload; remote
// configuration and push messages read from the content server; the start-up check.
//
// With recording off (the player said no) there is no event store: every back end accepts
// calls and nothing is recorded or sent.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/CollectorUpload.h"
#include "platform/services/DependencyCheck.h"
#include "platform/services/EventBackend.h"
#include "platform/services/EventStore.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/RemoteConfigClient.h"

namespace engine {
class SettingsStore;
}

namespace platform {

struct DesktopServicesSettings {
  std::filesystem::path dataDir;
  std::string contentBaseUrl;  // remote-config.json and messages.json are read from here
  std::string collectorUrl;    // empty: nothing leaves the machine
  bool recording = true;
  // The settings store in use (remote-configuration cache, push token), asked for at each use.
  std::function<engine::SettingsStore*()> settings;
};

class DesktopServices : public engine::Subsystem {
 public:
  static constexpr const char* kEventsFile = "events.db";

  DesktopServices(engine::App& app, const DesktopServicesSettings& settings);
  ~DesktopServices() override;
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Null when recording is off.
  [[nodiscard]] EventStore* Store() { return store_.get(); }
  [[nodiscard]] bool Recording() const { return store_ != nullptr; }
  [[nodiscard]] EventBackend& EngineAnalytics() { return engineAnalytics_; }
  [[nodiscard]] EventBackend& Analytics() { return analytics_; }
  [[nodiscard]] AttributionClient& Attribution() { return attribution_; }
  [[nodiscard]] RemoteConfigClient& RemoteConfig() { return remoteConfig_; }
  [[nodiscard]] PushMessaging& Messaging() { return messaging_; }
  [[nodiscard]] DependencyCheck& Dependencies() { return dependencies_; }

 private:
  // Destroyed in reverse: the upload and the readers first, the store (its last write) last.
  std::unique_ptr<EventStore> store_;
  EventBackend engineAnalytics_;
  EventBackend analytics_;
  AttributionClient attribution_;
  DependencyCheck dependencies_;
  RemoteConfigClient remoteConfig_;
  PushMessaging messaging_;
  std::unique_ptr<CollectorUpload> upload_;
};

}  // namespace platform
