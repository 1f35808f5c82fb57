#pragma once
// The switches of the ad network stand-in, to exercise every outcome on purpose:
//   fill       share of loads that find an ad (0..1, default 1)
//   latency    seconds before a load answers (default 0.3)
//   show-fail  share of shows that fail (0..1, default 0)
//   silent     loads never answer
// Written as a list "fill=0.5,latency=2,show-fail=0.2,silent" (--ads LIST) or as the settings
// keys "ads_fill", "ads_latency", "ads_show_fail" and "ads_silent".
#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

struct AdNetworkSettings {
  double fill = 1;
  double latency = 0.3;
  double showFail = 0;
  bool silent = false;
  // Where the ad server's inventory lives: <serverUrl>/ads/inventory.json.
  std::string serverUrl;

  static constexpr const char* kFillKey = "ads_fill";
  static constexpr const char* kLatencyKey = "ads_latency";
  static constexpr const char* kShowFailKey = "ads_show_fail";
  static constexpr const char* kSilentKey = "ads_silent";

  // Applies a switch list over `base`; empty with `error` set when a part is not understood.
  [[nodiscard]] static std::optional<AdNetworkSettings> Parse(std::string_view switches, AdNetworkSettings base,
                                                              std::string& error);
  // The switches kept in the settings store over `base` (values out of range are ignored).
  [[nodiscard]] static AdNetworkSettings FromStore(AdNetworkSettings base);
  // "fill=1,latency=0.3,show-fail=0" and ",silent" when set.
  [[nodiscard]] std::string Describe() const;
};

}  // namespace platform::ads
