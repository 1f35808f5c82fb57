#pragma once
// The two build settings the ad provider reads when it starts (service start-up's settings
// file): whether to start the banner unit, and whether to start rewarded videos 2 s late.
// The composition root provides them in the scene's services; without them both are on,
// as for a settings file that leaves them out.
namespace Orbrook::Utils {

class AdUnitSettings {
 public:
  virtual ~AdUnitSettings() = default;
  [[nodiscard]] virtual bool is_banner_active() const = 0;
  [[nodiscard]] virtual bool is_intertitial_reward_active() const = 0;
};

}  // namespace Orbrook::Utils
