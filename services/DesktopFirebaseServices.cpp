/*
 * Forwards each Firebase operation to the matching client of DesktopServices: dependencies,
 * analytics, remote configuration or messaging. The object keeps no state beyond a reference to
 * those services, which must therefore outlive it. Work is done here only where the two sides
 * differ in form: the check's bool becomes a status, event parameters become a JSON object and
 * typed defaults become text.
 */
#include "services/DesktopFirebaseServices.h"

#include <type_traits>

#include "platform/services/DesktopServices.h"
#include "services/AnalyticValue.h"

void DesktopFirebaseServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) {
  // The callback is moved into the closure because the answer may arrive after this call has
  // returned; an empty callback is skipped.
  services_.Dependencies().CheckAsync([onAnswer = std::move(onAnswer)](bool available) {
    if (onAnswer) onAnswer(available ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
  });
}

void DesktopFirebaseServices::SetAnalyticsCollectionEnabled(bool enabled) {
  if (enabled) {
    services_.Analytics().Start();
  } else {
    services_.Analytics().Stop();
  }
}

std::string DesktopFirebaseServices::LogEvent(std::string_view name) {
  return services_.Analytics().LogEvent(name, nlohmann::ordered_json::object());
}

std::string DesktopFirebaseServices::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
  // Starts as an object, so an event with an empty span is sent with {} just like the overload
  // that takes only a name.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Parameter& parameter : parameters) {
    // The visit keeps the JSON type of the held alternative: an int64 5 is stored as 5, the string
    // "5" as "5". Assigning by key means a repeated name keeps its last value.
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  }
  return services_.Analytics().LogEvent(name, std::move(params));
}

void DesktopFirebaseServices::SetUserProperty(std::string_view name, std::string_view value) {
  services_.Analytics().SetUserProperty(name, value);
}

void DesktopFirebaseServices::SetDeveloperMode(bool enabled) { services_.RemoteConfig().SetDeveloperMode(enabled); }

void DesktopFirebaseServices::SetDefaults(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) {
  platform::RemoteConfigClient::Values values;
  for (const auto& [key, value] : defaults) {
    // The client holds defaults as text, so true becomes "true", a string passes unchanged and
    // numbers go through TextOf.
    std::string text = std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          // The choice must be made at compile time: the lambda is instantiated for each
          // alternative, and returning a double as std::string would not compile.
          if constexpr (std::is_same_v<V, bool>) {
            return v ? "true" : "false";
          } else if constexpr (std::is_same_v<V, std::string>) {
            return v;
          } else {
            return TextOf(AnalyticValue(v));
          }
        },
        value);
    values.emplace_back(key, std::move(text));
  }
  services_.RemoteConfig().SetDefaults(std::move(values));
}

void DesktopFirebaseServices::FetchAsync(double cacheExpirySeconds, std::function<void(platform::FetchOutcome)> onEnd) {
  services_.RemoteConfig().FetchAsync(cacheExpirySeconds, std::move(onEnd));
}

platform::RemoteConfigInfo DesktopFirebaseServices::Info() const { return services_.RemoteConfig().Info(); }

bool DesktopFirebaseServices::ActivateFetched() { return services_.RemoteConfig().ActivateFetched(); }

platform::RemoteConfigValue DesktopFirebaseServices::GetValue(std::string_view key) const {
  return services_.RemoteConfig().GetValue(key);
}

std::vector<std::string> DesktopFirebaseServices::Keys() const { return services_.RemoteConfig().Keys(); }

void DesktopFirebaseServices::SetTokenRegistrationOnInitEnabled(bool enabled) {
  services_.Messaging().SetTokenRegistrationOnInitEnabled(enabled);
}

int DesktopFirebaseServices::SubscribeMessageReceived(std::function<void(const platform::PushMessage&)> handler) {
  return services_.Messaging().SubscribeMessageReceived(std::move(handler));
}

int DesktopFirebaseServices::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
  return services_.Messaging().SubscribeTokenReceived(std::move(handler));
}

void DesktopFirebaseServices::Unsubscribe(int subscription) { services_.Messaging().Unsubscribe(subscription); }
