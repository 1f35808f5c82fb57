#pragma once
// The desktop attribution service: it takes a developer key and the app's id, starts, and
// from then on records the launch and the events it is given (as the "appsflyer" back end of
// the event store). There is no attribution server: the install counts as organic, and the
// conversion data (af_status "Organic") is kept for whoever asks for it.
//
// The developer key is kept and never written anywhere. Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "platform/services/EventBackend.h"

namespace platform {

class EventStore;

class AttributionClient {
 public:
  explicit AttributionClient(EventStore* store) : backend_(store, "appsflyer") {}

  void SetDeveloperKey(std::string key) { developerKey_ = std::move(key); }
  void SetAppId(std::string appId) { appId_ = std::move(appId); }
  // Starts the service with `developerKey`.
  void Start(std::string developerKey);
  // Names the object the conversion data is for.
  void RequestConversionData(std::string receiver) { conversionReceiver_ = std::move(receiver); }
  [[nodiscard]] std::map<std::string, std::string> ConversionData() const { return {{"af_status", "Organic"}}; }
  // Records the launch (once started).
  void ReportLaunch();
  // Records an event with its values (once started); the error text of a failed call, else empty.
  [[nodiscard]] std::string LogEvent(std::string_view name, const std::map<std::string, std::string>& values);

  [[nodiscard]] bool Started() const { return backend_.Started(); }
  [[nodiscard]] bool HasDeveloperKey() const { return !developerKey_.empty(); }
  [[nodiscard]] const std::string& AppId() const { return appId_; }
  [[nodiscard]] const std::string& ConversionReceiver() const { return conversionReceiver_; }
  // Tests: the back end's failure switch.
  [[nodiscard]] EventBackend& Backend() { return backend_; }

 private:
  EventBackend backend_;
  std::string developerKey_;
  std::string appId_;
  std::string conversionReceiver_;
};

}  // namespace platform
