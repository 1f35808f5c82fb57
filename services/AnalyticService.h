#pragma once
// The one entry through which the game sends an analytics event. A caller names the event,
// passes its parameters (or none) and says with an ANALYTIC_MODULE which back ends get it:
// the engine's analytics service, Firebase Analytics (through FirebaseManager) and AppsFlyer,
// in that order. A back end that has not started yet drops the event silently; nothing is
// queued for it. The debug echo writes every event to the engine log.
//
// Main thread only. The parameter map is read during the call and never kept.
#include <deque>
#include <map>
#include <string>

#include "framework/Orbrook/Utils/SingletonMono.h"
#include "services/ANALYTIC_MODULE.h"
#include "services/AnalycticEventData.h"
#include "services/AnalyticParams.h"
#include "services/CustomEvent.h"

namespace platform {
class DesktopServices;
}

class AnalyticService : public Orbrook::Utils::SingletonMono<AnalyticService> {
 public:
  bool isShowDebugLog = true;      // echo every event to the engine log
  bool isEnableAnalytics = true;   // master switch: when clear every event is dropped
  bool isInitAppFlyerSuccess = false;
  std::map<std::string, std::string> paraConvert;  // reused AppsFlyer parameters
  std::deque<AnalycticEventData> firebaseEventQueue;
  std::deque<AnalycticEventData> facebookEventQueue;
  std::deque<AnalycticEventData> appFlyerEventQueue;

  [[nodiscard]] bool IsInitAppFlyerSuccess() const { return isInitAppFlyerSuccess; }
  void IsInitAppFlyerSuccess(bool value) { isInitAppFlyerSuccess = value; }

  // `eventData` may be null (an event without parameters).
  void LogEvent(const std::string& customEventName, const AnalyticParams* eventData, ANALYTIC_MODULE type);
  void LogEvent(const std::string& customEventName, const AnalyticParams& eventData, ANALYTIC_MODULE type) {
    LogEvent(customEventName, &eventData, type);
  }
  void LogEvent(const std::string& customEventName, ANALYTIC_MODULE type) { LogEvent(customEventName, nullptr, type); }
  void OnAnalyticLogEvent(const Orbrook::Utils::CustomEvent& obj);

  void FirebaseLogEvent(const std::string& name, const AnalyticParams* data);
  void AppsFlyerLogEvent(const std::string& name, const AnalyticParams* data);
  // The engine's analytics service: the name and the parameters; its answer is ignored.
  void EngineLogEvent(const std::string& name, const AnalyticParams* data);
  void FacebookLogEvent(const std::string& name, const AnalyticParams* data);

  // Spaces and hyphens become underscores.
  [[nodiscard]] static std::string ValidateFirebaseName(std::string name);

  void StoreFailedEvent(AnalycticEventData data);
  void ReSendEventFailedFirebaseEventQueue();
  void ReSendEventFailedAppflyerEventQueue();

 private:
  void EchoToLog(const std::string& name, const AnalyticParams* data) const;
  [[nodiscard]] platform::DesktopServices* Backends() const;
};
