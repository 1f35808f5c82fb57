#pragma once
// The game's Firebase operations over the desktop stand-ins: analytics into the event store
// (as the "firebase" back end), remote configuration and push messages from the content
// server, and the start-up check.
#include "services/FirebaseServices.h"

namespace platform {
class DesktopServices;
}

class DesktopFirebaseServices : public FirebaseServices {
 public:
  explicit DesktopFirebaseServices(platform::DesktopServices& services) : services_(services) {}

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  [[nodiscard]] std::string LogEvent(std::string_view name) override;
  [[nodiscard]] std::string LogEvent(std::string_view name, std::span<const Parameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetDeveloperMode(bool enabled) override;
  void SetDefaults(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) override;
  void FetchAsync(double cacheExpirySeconds, std::function<void(platform::FetchOutcome)> onEnd) override;
  [[nodiscard]] platform::RemoteConfigInfo Info() const override;
  bool ActivateFetched() override;
  [[nodiscard]] platform::RemoteConfigValue GetValue(std::string_view key) const override;
  [[nodiscard]] std::vector<std::string> Keys() const override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  int SubscribeMessageReceived(std::function<void(const platform::PushMessage&)> handler) override;
  int SubscribeTokenReceived(std::function<void(const std::string&)> handler) override;
  void Unsubscribe(int subscription) override;

 private:
  platform::DesktopServices& services_;
};
