/*
 * Turns the settings text into an InitialSettingData in one pass, all or nothing. Parse first
 * rejects text that is not JSON, then a root that is not an object, and last hands each known key
 * to Read, which overwrites one default of the struct. The first failure ends the work with its
 * reason in `error`; keys that are not asked for are ignored.
 */
#include "services/InitialSettingData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Orbrook::Utils {
namespace {

using nlohmann::json;

// Reads `key` into `out` when present; false with a reason when it holds another type. A
// null counts as absent.
template <class T>
bool Read(const json& object, const char* key, T& out, std::string& error) {
  const auto it = object.find(key);
  // Leaving `out` untouched keeps the struct's default, so without "is_banner_active" the banner
  // stays on.
  if (it == object.end() || it->is_null()) return true;
  // Checked before get, which throws on a value of another type.
  const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
  if (!fits) {
    error = engine::Concat("\"", key, "\" must be ", std::is_same_v<T, bool> ? "true or false" : "a string", ", not ",
                           it->type_name());
    return false;
  }
  out = it->template get<T>();
  return true;
}

}  // namespace

std::optional<InitialSettingData> InitialSettingData::Parse(std::string_view text, std::string& error) {
  // The false turns exceptions off: broken or empty text comes back as a discarded value.
  const json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    error = "the settings are not JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = engine::Concat("the settings must be a JSON object, not ", parsed.type_name());
    return std::nullopt;
  }
  InitialSettingData data;
  // && stops at the first key that fails, so its reason is not overwritten: {"enable_appsflyer":
  // 1} gives "enable_appsflyer" must be true or false, not number.
  const bool ok = Read(parsed, "ironsrc_android_key", data.ironsrc_android_key, error) &&
                  Read(parsed, "ironsrc_ios_key", data.ironsrc_ios_key, error) &&
                  Read(parsed, "is_banner_active", data.is_banner_active, error) &&
                  Read(parsed, "is_intertitial_reward_active", data.is_intertitial_reward_active, error) &&
                  Read(parsed, "appsflyer_dev_key", data.appsflyer_dev_key, error) &&
                  Read(parsed, "appsflyer_ios_itune_app_id", data.appsflyer_ios_itune_app_id, error) &&
                  Read(parsed, "enable_appsflyer", data.enable_appsflyer, error) &&
                  Read(parsed, "enable_log_analytics", data.enable_log_analytics, error) &&
                  Read(parsed, "ios_team_developer_id", data.ios_team_developer_id, error) &&
                  Read(parsed, "analytics_url", data.analytics_url, error);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace Orbrook::Utils
