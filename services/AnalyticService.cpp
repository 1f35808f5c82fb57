/*
 * Passes one event to the back ends its route names, converting the parameters to what each takes:
 * JSON for the engine's analytics, the map itself for Firebase, plain text for AppsFlyer. LogEvent
 * applies the master switch and the debug echo, then calls one sender per route flag, and each
 * sender checks for itself whether its back end is there. The resend methods call a sender
 * directly, so neither the switch nor the echo applies to them.
 */
#include "services/AnalyticService.h"

#include <cstdlib>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/services/DesktopServices.h"
#include "services/FirebaseManager.h"

namespace {

// The engine's analytics takes values as they are; an enumeration value as its name.
nlohmann::ordered_json EngineParams(const AnalyticParams* data) {
  // Starts as an object so that an event without parameters is sent as {} and not as null; the
  // ordered type keeps the order of adding.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  if (!data) return params;
  for (const auto& entry : *data) {
    // A named reference: clang 14 cannot capture a structured binding.
    const std::string& key = entry.first;
    const AnalyticValue& value = entry.second;
    std::visit(
        [&params, &key](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, AnalyticEnum>) {
            // An enumeration value without a name becomes its number as a string, such as "9".
            params[key] = TextOf(AnalyticValue(v));
          } else if constexpr (std::is_same_v<V, float>) {
            // Its shortest text, so 0.1f is recorded as 0.1 and not 0.10000000149.
            params[key] = std::strtod(TextOf(AnalyticValue(v)).c_str(), nullptr);
          } else {
            params[key] = v;
          }
        },
        value);
  }
  return params;
}

}  // namespace

void AnalyticService::LogEvent(const std::string& customEventName, const AnalyticParams* eventData,
                               ANALYTIC_MODULE type) {
  if (!isEnableAnalytics) return;
  // Echoed before routing, so an event whose route is empty, such as ENGINE_FACEBOOK, still shows
  // in the log.
  if (isShowDebugLog) EchoToLog(customEventName, eventData);
  const AnalyticRoute route = RouteOf(type);
  if (route.engine) EngineLogEvent(customEventName, eventData);
  if (route.firebase) FirebaseLogEvent(customEventName, eventData);
  if (route.appsflyer) AppsFlyerLogEvent(customEventName, eventData);
}

void AnalyticService::OnAnalyticLogEvent(const Orbrook::Utils::CustomEvent& obj) {
  LogEvent(obj.eventName, &obj.eventParams, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

void AnalyticService::EchoToLog(const std::string& name, const AnalyticParams* data) const {
  engine::Log::Info("==========EVENT NAME: ", name, "=========");
  if (!data) return;
  // The parentheses matter: braces would pick the character list and give two characters instead
  // of 72 stars.
  static const std::string kStars(72, '*');
  engine::Log::Info(kStars);
  for (const auto& [key, value] : *data) engine::Log::Info("PARA NAME: ", key, " - PARA VALUE: ", TextOf(value));
  engine::Log::Info(kStars);
}

void AnalyticService::EngineLogEvent(const std::string& name, const AnalyticParams* data) {
  platform::DesktopServices* backends = Backends();
  if (!backends) return;
  // The engine's analytics answers nothing the game acts on.
  (void)backends->EngineAnalytics().LogEvent(name, EngineParams(data));
}

void AnalyticService::FirebaseLogEvent(const std::string& name, const AnalyticParams* data) {
  FirebaseManager* firebase = FirebaseManager::Instance();
  if (!firebase || !firebase->IsFirebaseAnalyticInitSuccess()) return;
  if (!data || data->Empty()) {
    firebase->LogEvent(name);
  } else {
    firebase->LogEvent(name, *data);
  }
}

void AnalyticService::AppsFlyerLogEvent(const std::string& name, const AnalyticParams* data) {
  if (!isInitAppFlyerSuccess) return;
  platform::DesktopServices* backends = Backends();
  if (!backends) return;
  // The map is a reused member, so the previous event's names must go first. Being a std::map, it
  // passes the parameters on sorted by name.
  paraConvert.clear();
  if (data) {
    for (const auto& [key, value] : *data) paraConvert[key] = TextOf(value);
  } else {
    paraConvert["test"] = "test";
  }
  const std::string error = backends->Attribution().LogEvent(name, paraConvert);
  if (!error.empty()) engine::Log::Error("AF TrackRichEvent messageError: ", error);
}

// Does nothing, and LogEvent does not call it, as AnalyticRoute has no flag for it.
void AnalyticService::FacebookLogEvent(const std::string& /*name*/, const AnalyticParams* /*data*/) {}

std::string AnalyticService::ValidateFirebaseName(std::string name) {
  return FirebaseManager::ValidateFirebaseName(std::move(name));
}

void AnalyticService::StoreFailedEvent(AnalycticEventData data) {
  // Only the exact single values are kept: an event typed ENGINE_FIREBASE is dropped, even though
  // its route includes Firebase.
  switch (data.type) {
    case ANALYTIC_MODULE::FACEBOOK: facebookEventQueue.push_back(std::move(data)); break;
    case ANALYTIC_MODULE::APPSFLYER: appFlyerEventQueue.push_back(std::move(data)); break;
    case ANALYTIC_MODULE::FIREBASE: firebaseEventQueue.push_back(std::move(data)); break;
    default: break;  // kept for no other back end
  }
}

void AnalyticService::ReSendEventFailedFirebaseEventQueue() {
  while (!firebaseEventQueue.empty()) {
    // A reference into the queue, so the pop has to wait until the send is over.
    const AnalycticEventData& first = firebaseEventQueue.front();
    FirebaseLogEvent(first.eventName, &first.eventData);
    firebaseEventQueue.pop_front();
  }
}

void AnalyticService::ReSendEventFailedAppflyerEventQueue() {
  // Sent like the Firebase queue: an event kept for a resend is not thrown away unsent.
  while (!appFlyerEventQueue.empty()) {
    const AnalycticEventData& first = appFlyerEventQueue.front();
    AppsFlyerLogEvent(first.eventName, &first.eventData);
    appFlyerEventQueue.pop_front();
  }
}

// Looked up anew on each call; the result may be null, which the senders check.
platform::DesktopServices* AnalyticService::Backends() const {
  return GetWorld().Services().Find<platform::DesktopServices>();
}
