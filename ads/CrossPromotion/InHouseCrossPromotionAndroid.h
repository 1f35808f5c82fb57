#pragma once
// The provider over the house-ads plug-in. On the phone the plug-in is a Java class reached
// through the engine's Java bridge; on the desktop it is our stand-in (platform/ads), with
// the same calls. Each call binds the plug-in afresh; the plug-in reports its progress as
// event texts to the helper's LogEvent, so this provider raises none of its own events.
#include <functional>
#include <string>

#include "ads/CrossPromotion/InHouseCrossPromotionProvider.h"

namespace platform::ads {
class HouseAdsPlugin;
}

namespace Orbrook::CrossPromotion {

class InHouseCrossPromotionHelper;

class InHouseCrossPromotionAndroid : public InHouseCrossPromotionProvider {
 public:
  using Binder = std::function<platform::ads::HouseAdsPlugin*()>;

  // `helper` gives the advertising id and the secret key and hears the plug-in's events.
  InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& helper, Binder bind);

  void ActiveEngine(std::string params) override;
  [[nodiscard]] engine::Routine Initialize() override;
  void OnAppPaused(bool /*isPaused*/) override {}
  void OnEnabled() override {}
  void ShowInterstitial() override;
  void ShowRewardVideo() override;
  void ShowBanner() override;
  [[nodiscard]] bool IsInterstitialReady() override { return initialized; }

  bool initialized = false;

 private:
  // The plug-in class, bound for one call (null when there is none).
  [[nodiscard]] platform::ads::HouseAdsPlugin* javaClass();

  InHouseCrossPromotionHelper& helper_;
  Binder bind_;
};

}  // namespace Orbrook::CrossPromotion
