#pragma once
// The ad helper's reports and the provider's start-up settings, over the analytics services:
// every ad event through the routing to the engine's analytics and Firebase, the game's
// second report with the ad context, the user-property counters and the user id; the two
// ad switches from service start-up's build settings (both on when none were read).
#include "ads/AdReports.h"
#include "ads/AdUnitSettings.h"
#include "services/AnalyticParams.h"

namespace app {

class AdReportsLink : public Orbrook::Utils::AdReports, public Orbrook::Utils::AdUnitSettings {
 public:
  void LogEvent(const std::string& name, const Orbrook::Utils::AdParams* params) override;
  void fullads_event(int songindex, Item_Source item_source, const std::string& name) override;
  void videoads_event(int songindex, Item_Source item_source, const std::string& type,
                      const std::string& name) override;
  void Count(Counter counter) override;
  void SetUID(UserPropertiesTracker& tracker, const std::string& uid) override;

  [[nodiscard]] bool is_banner_active() const override;
  [[nodiscard]] bool is_intertitial_reward_active() const override;

 private:
  AnalyticParams params_;  // reused for every event
};

}  // namespace app
