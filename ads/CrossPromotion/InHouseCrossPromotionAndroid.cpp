/*
 * Forwards the helper's requests to the house-ads plug-in. The calls go through javaClass, which
 * binds the plug-in and points its event texts at the helper's LogEvent; when it returns null, the
 * request is dropped. Initialize passes on the advertising id and the key, so the helper must hold
 * both by then.
 */
#include "ads/CrossPromotion/InHouseCrossPromotionAndroid.h"

#include "ads/CrossPromotion/InHouseCrossPromotionHelper.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "framework/Development.h"
#include "platform/ads/HouseAdsPlugin.h"

namespace Orbrook::CrossPromotion {

InHouseCrossPromotionAndroid::InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& helper, Binder bind)
    : helper_(helper), bind_(std::move(bind)) {}

platform::ads::HouseAdsPlugin* InHouseCrossPromotionAndroid::javaClass() {
  platform::ads::HouseAdsPlugin* plugin = bind_ ? bind_() : nullptr;
  if (plugin) {
    // The plug-in can keep the receiver longer than the helper lives, so the lambda holds a Ref
    // and drops the event when Get returns null.
    engine::Ref<InHouseCrossPromotionHelper> helper(&helper_);
    plugin->SetReceiver([helper](const std::string& eventData) {
      if (InHouseCrossPromotionHelper* target = helper.Get()) target->LogEvent(eventData);
    });
  }
  return plugin;
}

void InHouseCrossPromotionAndroid::ActiveEngine(std::string params) {
  // The log gets the text without its key field, while the plug-in gets it whole.
  engine::Log::Info("[CrossPromotion: ] ActiveEngine ", InHouseCrossPromotionHelper::WithoutKey(params));
  if (platform::ads::HouseAdsPlugin* plugin = javaClass()) (void)plugin->ActiveEngine(params);
}

engine::Routine InHouseCrossPromotionAndroid::Initialize() {
  Development::Log("[CrossPromotion: ] Init 0 ");
  initialized = false;
  Development::Log("[CrossPromotion: ] Init ");
  if (platform::ads::HouseAdsPlugin* plugin = javaClass()) {
    plugin->SetAdsId(helper_.GetAdsId());
    plugin->InitialAds(helper_.GetSecretKey());
  }
  OnEnabled();
  initialized = true;
  // The flag is already true during this wait, so IsInterstitialReady does not hold back for the
  // second to pass.
  co_await engine::WaitForSeconds{1};
}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
  Development::Log("[CrossPromotion: ] show intertitial ads ");
  if (platform::ads::HouseAdsPlugin* plugin = javaClass()) plugin->ShowIntertitialAds();
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
  Development::Log("[CrossPromotion: ] show reward video ads ");
  if (platform::ads::HouseAdsPlugin* plugin = javaClass()) plugin->ShowRewardAds();
}

void InHouseCrossPromotionAndroid::ShowBanner() {
  Development::Log("[CrossPromotion: ] show banner ads ");
  if (platform::ads::HouseAdsPlugin* plugin = javaClass()) plugin->ShowBannerAds();
}

}  // namespace Orbrook::CrossPromotion
