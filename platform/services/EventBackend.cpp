/*
 * Decides which calls reach the event store: a forced failure is tested first, then, for events
 * only, whether the back end has started, and last whether there is a store.
 */
#include "platform/services/EventBackend.h"

#include "platform/services/EventStore.h"

namespace platform {

std::string EventBackend::LogEvent(std::string_view name, nlohmann::ordered_json params) {
  if (!failure_.empty()) return failure_;
  if (!started_) return {};
  if (store_) store_->Record(name_, "event", name, std::move(params));
  return {};
}

void EventBackend::SetUserProperty(std::string_view name, std::string_view value) {
  if (!failure_.empty() || !store_) return;
  store_->Record(name_, "user_property", name, nlohmann::ordered_json{{"value", value}});
}

}  // namespace platform
