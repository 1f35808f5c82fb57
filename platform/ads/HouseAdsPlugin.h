#pragma once
// The house-ads plug-in as it works on the desktop: the same calls as the phone plug-in
// (activate with a description of the device and the app, set the advertising id, start the
// ads with the app's secret key, show an interstitial, a rewarded video or a banner), the
// house ads taken from the ad server's inventory and shown through the same overlay as the
// ad network's. It reports what happens as event texts to its receiver, on the main thread
// at the next frame: "Cpro_Request", "Cpro_loaded" or "Cpro_init_fail", "fullads_init" and
// "videoads_init" when an ad of the kind is ready, "fullads_show" / "fullads_click" /
// "fullads_close", "videoads_show" / "videoads_click" / "videoads_end" / "videoads_close",
// "bannerads_show" / "bannerads_click" / "bannerads_close", and errors as "fullads_error: why"
// or "videoads_error: why". One per App (Of). The secret key is never logged.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"
#include "engine/core/RandomStream.h"
#include "engine/scene/Ref.h"
#include "platform/ads/AdLoad.h"

namespace platform::ads {

class AdBanner;
class AdOverlay;

class HouseAdsPlugin : public engine::Subsystem {
 public:
  using Receiver = std::function<void(const std::string& eventData)>;

  // Fields of the activation text, separated by ';'.
  static constexpr int kActivationFields = 12;
  static constexpr double kBannerSeconds = 10;

  explicit HouseAdsPlugin(engine::App& app);
  ~HouseAdsPlugin() override;
  HouseAdsPlugin(const HouseAdsPlugin&) = delete;
  HouseAdsPlugin& operator=(const HouseAdsPlugin&) = delete;

  static HouseAdsPlugin& Of(engine::App& app);

  // Where the house ads come from (the content server's base address).
  void SetServer(std::string serverUrl) { serverUrl_ = std::move(serverUrl); }
  // Who hears the event texts (null: nobody); set when the plug-in is bound.
  void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

  // 1 when the description is complete (advertising id, package, version, product, secret
  // key, log switch, model, device name, type, system, language, address), else 0.
  int ActiveEngine(const std::string& params);
  void SetAdsId(const std::string& id) { adsId_ = id; }
  // Starts loading house ads when the key is the one the activation named.
  void InitialAds(const std::string& secretKey);
  void ShowIntertitialAds();
  void ShowRewardAds();
  void ShowBannerAds();

  [[nodiscard]] bool Activated() const { return activated_; }
  [[nodiscard]] bool Started() const { return started_; }

 private:
  struct Pending {
    std::unique_ptr<AdLoad> load;
    CreativeKind kind;
  };
  void Step();
  void Clear();
  void Report(std::string text);
  void Load(CreativeKind kind);
  [[nodiscard]] std::optional<LoadedAd>& ReadyOf(CreativeKind kind);

  engine::App& app_;
  int hook_ = 0;
  int shutdownHook_ = 0;
  std::string serverUrl_;
  Receiver receiver_;
  bool activated_ = false;
  bool started_ = false;
  bool logging_ = false;
  std::string secretKey_;
  std::string adsId_;
  std::deque<std::string> events_;
  std::deque<Pending> loads_;
  std::optional<LoadedAd> readyInterstitial_;
  std::optional<LoadedAd> readyVideo_;
  std::optional<LoadedAd> readyBanner_;
  bool announced_ = false;
  engine::Ref<AdOverlay> overlay_;
  engine::Ref<AdBanner> banner_;
  double bannerUntil_ = -1;
  engine::RandomStream random_{"house-ads"};  // the run's seed picks the ads
};

}  // namespace platform::ads
