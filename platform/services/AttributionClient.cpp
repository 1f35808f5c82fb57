/*
 * Passes the launch and named events to the event back end, turning their text values into JSON.
 */
#include "platform/services/AttributionClient.h"

namespace platform {

void AttributionClient::Start(std::string developerKey) {
  // An empty key keeps the one set earlier, and the back end starts either way.
  if (!developerKey.empty()) developerKey_ = std::move(developerKey);
  backend_.Start();
}

void AttributionClient::ReportLaunch() {
  (void)backend_.LogEvent("app_launch", nlohmann::ordered_json{{"app_id", appId_}});
}

std::string AttributionClient::LogEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  // Made an object explicitly, so an event without values carries {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) params[key] = value;
  return backend_.LogEvent(name, std::move(params));
}

}  // namespace platform
