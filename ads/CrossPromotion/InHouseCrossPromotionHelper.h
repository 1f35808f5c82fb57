#pragma once
// Cross promotion: shows the maker's own house ads (interstitial, rewarded video, banner)
// through the house-ads plug-in. Initialize activates the plug-in with a description of the
// device and the app; each show hands its completion callback to the request of its kind,
// and the plug-in's event texts (LogEvent) complete it: true when the ad ended or was
// closed, false on an error. Each callback runs at most once. No screen of the game uses it;
// it is made on first use of Instance() and survives scene loads.
//
// The secret key is a build setting (NETSWISH_HOUSE_ADS_KEY) and never reaches a log.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdCallback.h"
#include "ads/CrossPromotion/InHouseCrossPromotionProvider.h"
#include "engine/routine/Routine.h"
#include "framework/Orbrook/CrossPromotion/SingletonCpro.h"

namespace Orbrook::CrossPromotion {

class InHouseCrossPromotionHelper : public SingletonCpro<InHouseCrossPromotionHelper> {
 public:
  using Completion = std::function<void(bool)>;

  static constexpr const char* kPackageId = "com.netswish.game";
  static constexpr const char* kProductName = "Net Swish";
  static constexpr const char* kDeviceType = "Desktop";

  InHouseCrossPromotionHelper();
  InHouseCrossPromotionHelper(const InHouseCrossPromotionHelper&) = delete;

  void Initialize();
  void ShowIntertitialAds(Completion onComplete);
  void ShowRewardVideoAds(Completion onComplete);
  void ShowRewardBannerAds(Completion onComplete);
  // The plug-in's event texts.
  void LogEvent(const std::string& eventData);
  [[nodiscard]] const std::string& GetAdsId() const { return advertisingId; }
  [[nodiscard]] const std::string& GetSecretKey() const { return androidSecretKey; }
  [[nodiscard]] InHouseCrossPromotionProvider* GetAdsProvider(const std::string& name) const;
  [[nodiscard]] bool IsAdsProviderInitialized(const std::string& name) const;

  // The activation text: advertising id, package, version, product, secret key, log switch,
  // model, device name, device type, system, language, address, then ";;;".
  [[nodiscard]] std::string ActivationParams(const std::string& address) const;
  // The same text with the secret key left out, for the log.
  [[nodiscard]] static std::string WithoutKey(const std::string& params);

  bool isShowLog = true;
  std::string iosSecretKey;
  std::string androidSecretKey;
  bool initialized = false;
  std::string advertisingId;
  std::vector<std::string> adsProviders{"Crosspromotion"};
  std::map<std::string, std::unique_ptr<InHouseCrossPromotionProvider>> adsProvidersMap;
  std::vector<InHouseCrossPromotionProvider*> interstitialProviders;
  Orbrook::Utils::AdCallback OnIntertitialInitEvent;
  Orbrook::Utils::AdCallback OnRewardVideoInitEvent;
  Completion OnIntertitialClosedEvent;
  Completion OnRewardVideoClosedEvent;
  Completion OnBannerClosedEvent;
  Orbrook::Utils::AdCallback OnIntertitialEndEvent;
  Orbrook::Utils::AdCallback OnRewardVideoEndedEvent;
  Orbrook::Utils::AdCallback OnBannerEndedEvent;

  // Where the advertising id and the address come from (the platform's by default).
  std::function<std::string()> advertisingIdSource;
  std::function<std::optional<std::string>(std::string& error)> localAddress;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ActiveCPro();
  engine::Routine AskAdvertisingId();
  void OnAdvertisingId(std::string id);
  void Subscribe(InHouseCrossPromotionProvider& provider);
  // Runs and clears a request's completion.
  static void Complete(Completion& completion, bool result);
  [[nodiscard]] InHouseCrossPromotionProvider* First() const;
};

}  // namespace Orbrook::CrossPromotion
