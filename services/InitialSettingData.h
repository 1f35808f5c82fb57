#pragma once
// The build settings: the keys of the outside services and the switches of the service
// start-up, read from the JSON text of assets/build-settings.json. A missing key takes the
// value given here; a key of the wrong type makes the whole text unreadable.
#include <optional>
#include <string>
#include <string_view>

namespace Orbrook::Utils {

struct InitialSettingData {
  std::string ironsrc_android_key;
  std::string ironsrc_ios_key;  // not used on this platform
  bool is_banner_active = true;
  bool is_intertitial_reward_active = true;
  std::string appsflyer_dev_key;
  std::string appsflyer_ios_itune_app_id;  // not used on this platform
  bool enable_appsflyer = true;            // read by nothing: attribution always starts
  bool enable_log_analytics = true;
  std::string ios_team_developer_id;  // not used on this platform
  // Where the events are posted; empty: nothing leaves the machine.
  std::string analytics_url;

  // The settings of `json`, or nothing with the reason in `error` (not an object, a key
  // of the wrong type, not JSON at all). Never throws.
  [[nodiscard]] static std::optional<InitialSettingData> Parse(std::string_view json, std::string& error);
};

}  // namespace Orbrook::Utils
