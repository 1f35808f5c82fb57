#pragma once
// One analytics back end of the desktop stand-ins ("engine", "firebase", "appsflyer"): once
// started, every event it accepts and every user property set on it is recorded in the
// event store under its name. A back end without a store (analytics switched off by the
// player) accepts calls and records nothing.
//
// For tests a back end can be made to fail its calls, as a service's SDK call can fail.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class EventStore;

class EventBackend {
 public:
  EventBackend(EventStore* store, std::string name) : store_(store), name_(std::move(name)) {}

  void Start() { started_ = true; }
  void Stop() { started_ = false; }
  [[nodiscard]] bool Started() const { return started_; }
  [[nodiscard]] const std::string& Name() const { return name_; }

  // Records the event when started; answers the error text of a failed call, else empty.
  // An event given to a back end that has not started is dropped.
  [[nodiscard]] std::string LogEvent(std::string_view name, nlohmann::ordered_json params);
  // Recorded whether or not the back end has started.
  void SetUserProperty(std::string_view name, std::string_view value);

  // Tests: every later call fails with `error` (empty: calls work again).
  void FailCallsWith(std::string error) { failure_ = std::move(error); }

 private:
  EventStore* store_;
  std::string name_;
  std::string failure_;
  bool started_ = false;
};

}  // namespace platform
