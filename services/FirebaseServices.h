#pragma once
// Every operation the game calls on its analytics, remote-configuration and push-message
// service, gathered in one place: the app's dependency check, analytics events and user
// properties, remote configuration (defaults, fetch, activation, values) and messaging
// (registration token, received messages). FirebaseManager and the user-properties tracker
// reach it through the scene's services; the desktop build provides DesktopFirebaseServices.
//
// Threads: the dependency check and a fetch answer on a worker thread; their callers touch
// only their own flags there and hand everything else to the main thread (DoOnMainThread).
// Everything else is called on the main thread; Info, GetValue and Keys may be read from any.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/PushMessage.h"
#include "platform/services/RemoteConfigInfo.h"
#include "platform/services/RemoteConfigValue.h"

class FirebaseServices {
 public:
  enum class DependencyStatus { Available, UnavailableOther };

  // One analytics parameter as the service takes it.
  struct Parameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
  };

  using ConfigDefault = std::variant<bool, std::int64_t, double, std::string>;

  virtual ~FirebaseServices() = default;

  // App: one answer, on a worker thread; Available means the other modules may be used.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) = 0;

  // Analytics. From SetAnalyticsCollectionEnabled(true) on, events are accepted. LogEvent
  // answers the error text of a failed call, empty when it went through.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  [[nodiscard]] virtual std::string LogEvent(std::string_view name) = 0;
  [[nodiscard]] virtual std::string LogEvent(std::string_view name, std::span<const Parameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

  // Remote configuration. Defaults answer GetValue until fetched values are activated. A
  // fetch ends once, on a worker thread; a fetch within `cacheExpirySeconds` of the last
  // one answers from the values it brought.
  virtual void SetDeveloperMode(bool enabled) = 0;
  virtual void SetDefaults(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) = 0;
  virtual void FetchAsync(double cacheExpirySeconds, std::function<void(platform::FetchOutcome)> onEnd) = 0;
  [[nodiscard]] virtual platform::RemoteConfigInfo Info() const = 0;
  virtual bool ActivateFetched() = 0;
  [[nodiscard]] virtual platform::RemoteConfigValue GetValue(std::string_view key) const = 0;
  [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;

  // Messaging. With token registration on, the registration token is delivered through the
  // token event; messages through the message event (main thread). Subscribing answers an
  // id for Unsubscribe.
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  virtual int SubscribeMessageReceived(std::function<void(const platform::PushMessage&)> handler) = 0;
  virtual int SubscribeTokenReceived(std::function<void(const std::string&)> handler) = 0;
  virtual void Unsubscribe(int subscription) = 0;
};
