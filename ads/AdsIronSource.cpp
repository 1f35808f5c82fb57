/*
 * Starts an ad SDK's interstitial, rewarded video and banner units and passes the SDK's listener
 * calls on as provider events. Initialize must run first: it stores the key, starts the units,
 * raises OnInitialized and then preloads an interstitial. A show request goes straight to the SDK,
 * except that an interstitial not yet ready becomes a load, which InterstitialReady later turns
 * into the show. Two flags and an attempt counter, shared by the request methods and the listener
 * callbacks, carry that state between calls.
 */
#include "ads/AdsIronSource.h"

#include "engine/core/Log.h"
#include "framework/Development.h"

namespace Orbrook::Utils {
namespace {

using platform::ads::AdUnit;

void DevLog(const std::string& line) { Development::Log(line); }

}  // namespace

// Without settings, banners count as active and the rewarded unit starts late; without reports,
// the user id is not passed on.
AdsIronSource::AdsIronSource(platform::ads::AdSdk& sdk, const AdUnitSettings* settings, AdReports* reports)
    : sdk_(sdk), settings_(settings), reports_(reports) {}

AdsIronSource::~AdsIronSource() {
  // The SDK outlives this object and holds it as listener, so each unit is detached here; a later
  // callback would otherwise reach a destroyed object.
  for (AdUnit unit : {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner}) sdk_.Subscribe(unit, nullptr);
}

engine::Routine AdsIronSource::Initialize(std::string keyIronsource, UserPropertiesTracker* userPropertiesTracker) {
  // The unit starters read APP_KEY, so it is stored before StartUp.
  APP_KEY = std::move(keyIronsource);
  // The key itself never reaches a log.
  Development::Log("Ads - Initializing IronSource:", engine::LogLevel::Warning);
  initialized = false;
  if (!StartUp(userPropertiesTracker)) Development::Log("Ads - IronSource start-up failed", engine::LogLevel::Warning);
  // Raised after a failed start too, so a listener waiting for the start is not left hanging. The
  // initialized flag tells the two outcomes apart, as StartUp sets it only on success.
  OnInitialized.Invoke();
  co_await engine::WaitForSeconds{1};
  RequestInterstial(false);
  // In late mode the interstitial load begins about one second after OnInitialized and the
  // rewarded unit starts at about two.
  if (LateRewardVideo()) {
    co_await engine::WaitForSeconds{1};
    (void)InitRewardVideo();
  }
}

// A failing unit ends the start at once, before initialized is set. The per-unit flags remember
// what has already started, so a second Initialize passes over those units: if the banner fails,
// the next run returns early from InitInterstitial and tries the banner again.
bool AdsIronSource::StartUp(UserPropertiesTracker* tracker) {
  sdk_.SetClientSideCallbacks(true);
  const std::string advertiserId = sdk_.AdvertiserId();
  DevLog("Ads - IronSource Advertiser Id : " + advertiserId);
  DevLog("Ads - IronSource validateIntegration");
  sdk_.ValidateIntegration();
  DevLog("Ads - IronSource plug-in version " + sdk_.PluginVersion());
  DevLog("Ads - IronSource Init");
  sdk_.SetUserId(advertiserId);
  if (!InitInterstitial()) return false;
  if (BannerActive() && !InitBanner()) return false;
  if (LateRewardVideo()) {
    engine::Log::Info("Ads init notthing");
  } else if (!InitRewardVideo()) {
    return false;
  }
  OnEnabled();
  initialized = true;
  if (tracker && reports_) reports_->SetUID(*tracker, advertiserId);
  return true;
}

bool AdsIronSource::InitInterstitial() {
  if (isInitInterstitialAds) return true;
  if (!sdk_.Init(APP_KEY, AdUnit::Interstitial)) return false;
  // Set only after Init succeeds, so a failed start can be tried again while a successful one is
  // not repeated.
  isInitInterstitialAds = true;
  sdk_.Subscribe(AdUnit::Interstitial, this);
  return true;
}

bool AdsIronSource::InitRewardVideo() {
  if (isInitRewardVideoAds) return true;
  // A rewarded unit subscribed before it starts hears its first availability.
  sdk_.Subscribe(AdUnit::RewardedVideo, this);
  if (!sdk_.Init(APP_KEY, AdUnit::RewardedVideo)) {
    // A unit that did not start must not keep this object as its listener. The flag stays false,
    // so a later call repeats both steps.
    sdk_.Subscribe(AdUnit::RewardedVideo, nullptr);
    return false;
  }
  isInitRewardVideoAds = true;
  return true;
}

bool AdsIronSource::InitBanner() {
  if (isIniBannerAds) return true;
  if (!sdk_.Init(APP_KEY, AdUnit::Banner)) return false;
  isIniBannerAds = true;
  sdk_.Subscribe(AdUnit::Banner, this);
  return true;
}

void AdsIronSource::OnAppPaused(bool isPaused) { sdk_.OnApplicationPause(isPaused); }

// Only once its unit is started here: the network may hold a video from an earlier scene.
bool AdsIronSource::IsRewardVideoAvailable() { return isInitRewardVideoAds && sdk_.IsRewardedVideoAvailable(); }

void AdsIronSource::ShowInterstitial() {
  // Another request now would reset the attempt counter and overwrite whether the pending load is
  // to be shown.
  if (showingInterstitial || requestingInterstitial) return;  // a load is under way
  if (!sdk_.IsInterstitialReady()) {
    RequestInterstial(true);
    return;
  }
  showingInterstitial = false;
  ShowReadyInterstitial();
}

void AdsIronSource::ShowReadyInterstitial() {
  showingInterstitial = false;
  if (sdk_.ShowInterstitial()) {
    OnInterstitialClicked.Invoke();
  } else {
    OnInterstitialRequestFailed.Invoke();
  }
}

void AdsIronSource::RequestInterstial(bool thenShow) {
  // Zeroing the counter gives each request its own three tries. The flags are set before the SDK
  // call, so a callback arriving from inside LoadInterstitial already finds the right state.
  nInterstitialAttempts = 0;
  showingInterstitial = thenShow;
  requestingInterstitial = true;
  sdk_.LoadInterstitial();
}

void AdsIronSource::ShowRewardVideo() {
  // A missing video and a refused show end in the same failure event; the SDK is not asked to show
  // when the first test fails.
  if (!IsRewardVideoAvailable() || !sdk_.ShowRewardedVideo()) OnRewardedVideoAdShowFailed.Invoke();
}

bool AdsIronSource::ShowBanner(AdsBannerSize size, AdsBannerPosition position, const std::string& placement) {
  DevLog("[AdsIronSource] show banner");
  const auto where = position == AdsBannerPosition::TOP ? platform::ads::BannerPosition::Top
                                                          : platform::ads::BannerPosition::Bottom;
  return sdk_.LoadBanner({.width = size.Width(), .height = size.Height()}, where, placement);
}

void AdsIronSource::ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) {
  if (!ShowBanner(size, position, "")) OnBannerAdLoadFailed.Invoke();
}

void AdsIronSource::ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placementName) {
  if (!ShowBanner(size, position, placementName)) OnBannerAdLoadFailed.Invoke();
}

void AdsIronSource::HideBannerAds() { sdk_.HideBanner(); }

// Interstitial unit.

void AdsIronSource::InterstitialReady() {
  DevLog("Ads - IronSource interstitial ready");
  // Cleared first, so that a handler run by the events below may ask for another interstitial
  // without being turned away as already loading.
  requestingInterstitial = false;
  if (showingInterstitial) ShowReadyInterstitial();
  OnInterstitialRequestSuccess.Invoke();
}

void AdsIronSource::InterstitialLoadFailed(const platform::ads::AdError& error) {
  DevLog(engine::Concat("Ads - IronSource interstitial not loaded, code: ", error.code,
                        ", description : ", error.description));
  ++nInterstitialAttempts;
  // The first failure makes the counter 1 and the second 2, and each starts another load; the
  // third makes it 3, and the state goes back to idle. The event below is raised each time, so one
  // request can raise it three times.
  if (nInterstitialAttempts > 2) {
    showingInterstitial = false;
    requestingInterstitial = false;
  } else {
    sdk_.LoadInterstitial();
  }
  OnInterstitialRequestFailed.Invoke();
}

void AdsIronSource::InterstitialShowFailed(const platform::ads::AdError& error) {
  DevLog(engine::Concat("Ads - IronSource interstitial not shown, code :  ", error.code,
                        ", description : ", error.description));
  if (OnInterstitialShowFailed) OnInterstitialRequestFailed.Invoke();
  RequestInterstial(false);
}

void AdsIronSource::InterstitialShowSucceeded() {
  DevLog("Ads - IronSource interstitial shown");
  OnInterstitialShowSuccess.Invoke();
}

void AdsIronSource::InterstitialClicked() {
  DevLog("Ads - IronSource interstitial clicked");
  OnInterstitialClicked.Invoke();
}

void AdsIronSource::InterstitialOpened() { DevLog("Ads - IronSource interstitial opened"); }

void AdsIronSource::InterstitialClosed() {
  DevLog("Ads - IronSource interstitial closed");
  OnInterstitialClosed.Invoke();
  RequestInterstial(false);
}

void AdsIronSource::InterstitialRewarded() {
  DevLog("Ads - IronSource interstitial rewarded");
  OnInterstitialRewareded.Invoke();
}

// Rewarded video unit.

void AdsIronSource::RewardedVideoOpened() {
  DevLog("Ads - IronSource rewarded video opened");
  OnRewardVideoOpened.Invoke();
}

void AdsIronSource::RewardedVideoClosed() {
  DevLog("Ads - IronSource rewarded video closed");
  OnRewardVideoClosed.Invoke();
}

void AdsIronSource::RewardedVideoAvailabilityChanged(bool available) {
  DevLog(std::string("Ads - IronSource rewarded video ready = ") + (available ? "True" : "False"));
  // The event carries no value, so a listener has to ask IsRewardVideoAvailable for the new state.
  OnRewardedVideoAvailabilityChanged.Invoke();
}

void AdsIronSource::RewardedVideoStarted() {
  DevLog("Ads - IronSource rewarded video started");
  OnRewardedVideoAdStarted.Invoke();
}

void AdsIronSource::RewardedVideoEnded() {
  DevLog("Ads - IronSource rewarded video ended");
  OnRewardedVideoAdEnded.Invoke();
}

void AdsIronSource::RewardedVideoRewarded(const platform::ads::AdPlacement& placement) {
  // Amount and name go only to the log; the event says that a reward is due, not how much.
  DevLog(engine::Concat("Ads - IronSource rewarded video rewarded: amount = ", placement.rewardAmount,
                        " name = ", placement.rewardName));
  OnRewardedVideoAdRewarded.Invoke();
}

void AdsIronSource::RewardedVideoShowFailed(const platform::ads::AdError& error) {
  DevLog(engine::Concat("Ads - IronSource rewarded video failed, code :  ", error.code,
                        ", description : ", error.description));
  OnRewardedVideoAdShowFailed.Invoke();
}

void AdsIronSource::RewardedVideoClicked(const platform::ads::AdPlacement& /*placement*/) {
  DevLog("Ads - IronSource rewarded video clicked");
  OnRewardedVideoAdClicked.Invoke();
}

// Banner unit (its load failure is not listened to).

void AdsIronSource::BannerLoaded() {
  // This confirms a banner request: a true result from LoadBanner raises no event by itself.
  DevLog("Ads - IronSource banner loaded");
  OnBannerAdLoaded.Invoke();
}

void AdsIronSource::BannerClicked() {
  DevLog("Ads - IronSource banner click");
  OnBannerAdClicked.Invoke();
}

void AdsIronSource::BannerLeftApplication() {
  DevLog("Ads - IronSource banner left");
  OnBannerAdLeftApplication.Invoke();
}

void AdsIronSource::BannerScreenDismissed() {
  DevLog("Ads - IronSource banner dissmiss");
  OnBannerAdScreenDismissed.Invoke();
}

void AdsIronSource::BannerScreenPresented() {
  DevLog("Ads - IronSource banner present");
  OnBannerAdScreenPresented.Invoke();
}

}  // namespace Orbrook::Utils
