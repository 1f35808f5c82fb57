/*
 * Carries ad requests from the show calls to the providers and turns provider events back into
 * outcomes and reports. A show call stores its callbacks and starts with the first listed
 * provider; the handlers wired in Subscribe then try the next provider, stop the time-out or end
 * the request. interstitialOpen_ and rewardOpen_ mark callbacks that are still owed, and both are
 * cleared before those callbacks run. A rewarded video that times out or cannot be shown may hand
 * its callbacks to an interstitial request, whose outcome then decides the reward. Initialize has
 * to come first: the provider lists stay empty until the created providers have reported in.
 */
#include "ads/AdHelper.h"

#include <algorithm>

#include "ads/AdUnitSettings.h"
#include "ads/AdsIronSource.h"
#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/Development.h"
#include "platform/ads/AdSdk.h"

namespace Orbrook::Utils {
namespace {

void DevLog(const std::string& line) { Development::Log(line); }

// Wraps a multicast completion callback as a plain action (the interstitial that carries a
// rewarded request's callbacks).
AdHelper::Action AsAction(const AdCallback& callback) {
  // A lambda around an empty callback would count as a handler; null keeps the receiving callback
  // unset after Set.
  if (!callback) return nullptr;
  // The capture is a copy, so replacing or clearing the member later does not change what the
  // interstitial request will run.
  return [callback] { callback.Invoke(); };
}

}  // namespace

AdHelper* AdHelper::Instance() {
  if (!instance_) engine::Log::Error("Adhelper instance is null, is this an error?");
  return instance_.Get();
}

void AdHelper::Awake() {
  // A second helper in the scene gives way to the first.
  if (instance_ && instance_.Get() != this) {
    // This removes the whole game object with its other components, and instance_ keeps pointing
    // at the first helper.
    GetWorld().Destroy(GetGameObject());
    return;
  }
  instance_ = this;
}

void AdHelper::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here; the check keeps it from unregistering
  // the helper in use.
  if (instance_.Get() == this) instance_ = nullptr;
}

void AdHelper::OnApplicationPause(bool paused) {
  for (auto& [name, provider] : adsProvidersMap) provider->OnAppPaused(paused);
}

std::string AdHelper::ConvertTypeReward(RewardType type) {
  // The reports name every reward but the unlocks, which they leave blank.
  if (type == RewardType::UnlockSong || type == RewardType::UnlockBall) return "";
  return AdsManager::NameOf(type);
}

// These texts are report values, so changing a spelling here changes the data the reports carry.
std::string AdHelper::ConvertTypeClick(ClickShowAdsType type) {
  switch (type) {
    case ClickShowAdsType::IntertitialAds:
      return "Intertitial";
    case ClickShowAdsType::RewardVideoAds:
      return "RewardAds";
    case ClickShowAdsType::NoRewardCallIntertitial:
      return "NoRewardCallIntertitial";
  }
  return "";
}

// Initialisation.

void AdHelper::Initialize(std::string keyIronsource, UserPropertiesTracker* userPropertiesTracker) {
  // The flag is set before any work, so a second call does nothing even when the first found no ad
  // network.
  if (initialized) return;
  initialized = true;
  // A map that was filled beforehand is left as it is: its providers are neither subscribed to nor
  // started here.
  if (!adsProvidersMap.empty()) return;
  // This is the one name that gets a provider built; another name in adsProviders is skipped with
  // a log line in OnAdsProviderInitialized.
  if (std::find(adsProviders.begin(), adsProviders.end(), "IronSource") != adsProviders.end()) {
    engine::SceneServices& services = GetWorld().Services();
    if (auto* sdk = services.Find<platform::ads::AdSdk>()) {
      adsProvidersMap.emplace("IronSource",
                              std::make_unique<AdsIronSource>(*sdk, services.Find<AdUnitSettings>(), Reports()));
    } else {
      engine::Log::Error("Ads - no ad network in this scene: IronSource cannot start");
    }
  }
  // OnAdsProviderInitialized counts up from here and compares with the map's size, so the reset
  // comes before the first provider starts.
  nInitializedAdsProviders = 0;
  // Starting goes through a separate list of pointers, so nothing a provider does while starting
  // can disturb an iteration over the map, which keeps the ownership.
  std::vector<AdsProvider*> created;
  for (auto& [name, provider] : adsProvidersMap) created.push_back(provider.get());
  for (AdsProvider* provider : created) {
    // Subscribing comes first so that events raised during the provider's start already reach the
    // helper.
    Subscribe(*provider);
    StartRoutine(provider->Initialize(keyIronsource, userPropertiesTracker));
  }
}

// The handlers capture this and their ids are discarded, so they stay for the provider's lifetime,
// which the helper's own map controls. Event and handler names do not match throughout:
// OnInterstitialRequestFailed leads to OnInterstitialFailed, and OnRewardedVideoAdRewarded to
// OnRewardVideoWatched.
void AdHelper::Subscribe(AdsProvider& provider) {
  provider.OnInitialized.Add([this] { OnAdsProviderInitialized(); });
  provider.OnInterstitialRequest.Add([this] { OnInterstitialRequest(); });
  provider.OnInterstitialRequestFailed.Add([this] { OnInterstitialFailed(); });
  provider.OnInterstitialRequestSuccess.Add([this] { OnInterstitialRequestSuccess(); });
  provider.OnInterstitialShowSuccess.Add([this] { OnInterstitialShowSuccess(); });
  provider.OnInterstitialShowFailed.Add([this] { OnInterstitialShowFailed(); });
  provider.OnInterstitialClosed.Add([this] { OnInterstitialClosed(); });
  provider.OnInterstitialRewareded.Add([this] { OnInterstitialRewareded(); });
  provider.OnInterstitialClicked.Add([this] { OnInterstitialClicked(); });
  provider.OnRewardVideoOpened.Add([this] { OnRewardVideoOpened(); });
  provider.OnRewardVideoClosed.Add([this] { OnRewardVideoClosed(); });
  provider.OnRewardedVideoAvailabilityChanged.Add([this] { OnRewardedVideoAvailabilityChanged(); });
  provider.OnRewardedVideoAdStarted.Add([this] { OnRewardedVideoAdStarted(); });
  provider.OnRewardedVideoAdEnded.Add([this] { OnRewardedVideoAdEnded(); });
  provider.OnRewardedVideoAdRewarded.Add([this] { OnRewardVideoWatched(); });
  provider.OnRewardedVideoAdShowFailed.Add([this] { OnRewardedVideoAdShowFailed(); });
  provider.OnRewardedVideoAdClicked.Add([this] { OnRewardVideoClicked(); });
  provider.OnBannerOpen.Add([this] { OnBannerOpen(); });
  provider.OnBannerWatched.Add([this] { OnBannerWatched(); });
  provider.OnBannerAdLoaded.Add([this] { OnBannerAdLoaded(); });
  provider.OnBannerAdClicked.Add([this] { OnBannerAdClicked(); });
  provider.OnBannerAdLoadFailed.Add([this] { OnBannerAdLoadFailed(); });
  provider.OnBannerAdLeftApplication.Add([this] { OnBannerAdLeftAppApplication(); });
  provider.OnBannerAdScreenDismissed.Add([this] { OnBannerAdScreenDismissed(); });
  provider.OnBannerAdScreenPresented.Add([this] { OnBannerAdScreenPresented(); });
}

void AdHelper::OnAdsProviderInitialized() {
  ++nInitializedAdsProviders;
  // The lists are built when the last provider reports: with two in the map, the first event gives
  // 1 < 2 and returns, and the second goes on.
  if (nInitializedAdsProviders < static_cast<int>(adsProvidersMap.size())) return;
  // Walking adsProviders instead of the map keeps the order of preference, since the map sorts by
  // name. The show calls start from the front of the resulting lists.
  for (const std::string& name : adsProviders) {
    AdsProvider* provider = GetAdsProvider(name);
    if (!provider) {
      DevLog("Ads - Ads provider " + name + " won't be used");
      continue;
    }
    // Readiness is sampled at this moment and decides membership, separately for interstitials and
    // rewarded videos, so a provider can be in one list and not the other.
    if (provider->IsInterstitialReady()) interstitialProviders.push_back(provider);
    if (provider->IsRewardVideoReady()) rewardVideoProviders.push_back(provider);
  }
}

AdsProvider* AdHelper::GetAdsProvider(const std::string& name) const {
  const auto it = adsProvidersMap.find(name);
  return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

// Interstitial readiness stands for being initialized; rewarded videos are not considered, and an
// unknown name gives false.
bool AdHelper::IsAdsProviderInitialized(const std::string& name) const {
  AdsProvider* provider = GetAdsProvider(name);
  return provider && provider->IsInterstitialReady();
}

// Asks the listed providers at the time of the call, unlike RewardVideoProviderCount, which counts
// list entries whether or not they have a video. An empty list gives false.
bool AdHelper::RewardVideoAvailable() const {
  return std::any_of(rewardVideoProviders.begin(), rewardVideoProviders.end(),
                     [](AdsProvider* provider) { return provider->IsRewardVideoAvailable(); });
}

AdsProvider* AdHelper::CurrentRewardVideoProvider() const {
  // The index can stand past the end once the providers have failed in turn: with one provider, a
  // failure moves it from 0 to 1, and null then means there is nobody left to try.
  if (iRewardVideoProvider < 0 || iRewardVideoProvider >= static_cast<int>(rewardVideoProviders.size())) {
    return nullptr;
  }
  return rewardVideoProviders[static_cast<size_t>(iRewardVideoProvider)];
}

// Interstitials.

void AdHelper::ShowInterstitial(Action successCallback, Action failCallback, ClickShowAdsType type) {
  DevLog("Ads - Trigger interstitial");
  ReportFullAds("fullads_enter");
  clickShowAdsType = type;
  onIntertitialFailed.Set(std::move(failCallback));
  onIntertitialWatched.Set(std::move(successCallback));
  indexIntertitialAdsRetry = 0;
  interstitialOpen_ = true;
  // A wait left from an earlier request would otherwise ask for the ad again and count retries on
  // behalf of this one.
  StopInterstitialTimeOut();
  // The wait starts before the provider is called, so a failure raised during that call finds a
  // routine to stop, and a request without providers still gets its ending.
  TimeOutIntertitialRoutine = StartRoutine(InterstitialTimeOut());
  if (interstitialProviders.empty()) {
    // The time-out budget ends the request with its failure callback.
    DevLog("Ads - There is no interstitial provider");
    return;
  }
  ReportFullAds("fullads_click", nullptr, AdReports::Counter::InterstitialClick);
  ReportFullAds("fullads_request");
  // OnInterstitialFailed advances from this index, so it must name the first provider before that
  // provider is asked.
  iInterstitalProvider = 0;
  interstitialProviders.front()->ShowInterstitial();
  Report("fullads_user_all_show");
}

// Each pass waits 3 s and asks the first provider again. The counter reaches 1, 2 and 3 with a new
// wait after each, and 4 exceeds NumberRetryIntertitial, so a request that nothing answers fails
// after about 12 s of game time.
engine::Routine AdHelper::InterstitialTimeOut() {
  co_await engine::WaitForSeconds{kInterstitialTimeOut};
  ++indexIntertitialAdsRetry;
  // Starting over at the first provider lets OnInterstitialFailed walk the whole list again on
  // this retry.
  iInterstitalProvider = 0;
  if (!interstitialProviders.empty()) interstitialProviders.front()->ShowInterstitial();
  if (indexIntertitialAdsRetry <= NumberRetryIntertitial) {
    // The new handle replaces the old one, so StopInterstitialTimeOut cancels the wait that is now
    // pending.
    TimeOutIntertitialRoutine = StartRoutine(InterstitialTimeOut());
    co_return;
  }
  ReportFullAds("fullads_fail_load");
  indexIntertitialAdsRetry = 0;
  StopInterstitialTimeOut();
  if (interstitialOpen_) {
    // Cleared before the callback because the callback may start another interstitial, and
    // clearing afterwards would close that new request.
    interstitialOpen_ = false;
    onIntertitialFailed.Invoke();
  }
}

engine::Routine AdHelper::TimeOutIntertitialAds(float timeDelay) {
  co_await engine::WaitForSeconds{timeDelay};
  if (onIntertitialFailed) {
    interstitialOpen_ = false;
    onIntertitialFailed.Invoke();
    ReportFullAds("fullads_fail_load");
  }
}

void AdHelper::StopInterstitialTimeOut() {
  StopRoutine(TimeOutIntertitialRoutine);
  TimeOutIntertitialRoutine = {};
}

void AdHelper::FailInterstitialRequest() {
  StopInterstitialTimeOut();
  indexIntertitialAdsRetry = 0;
  // The wait and the retry count are reset even when no request is open; the callback and the
  // report need an open one, which makes a repeated call harmless to the caller.
  if (!interstitialOpen_) return;
  interstitialOpen_ = false;
  onIntertitialFailed.Invoke();
  ReportFullAds("fullads_fail_load");
}

void AdHelper::TestInterstitial() {
  if (interstitialProviders.empty()) {
    DevLog("Ads - There is no interstitial provider");
    return;
  }
  interstitialProviders.front()->ShowInterstitial();
}

void AdHelper::OnInterstitialRequest() {
  DevLog("Ads - OnInterstitialRequest");
  const AdParams error{{"Error", "Request fail"}};
  ReportFullAds("fullads_request_fail", &error);
}

void AdHelper::OnInterstitialFailed() {
  DevLog("Ads - Cannot open interstitial from ");
  indexTimeout = 0;
  // With two providers, a failure at index 0 tries index 1, and a failure there gives 2, which is
  // past the end and fails the request.
  ++iInterstitalProvider;
  StopRewardVideoTimeOut();
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size())) {
    AdsProvider* next = interstitialProviders[static_cast<size_t>(iInterstitalProvider)];
    DevLog("Ads - Try to open interstitial from " + next->Name());
    next->ShowInterstitial();
    return;
  }
  // Nothing is owed here when the failed ad was a test interstitial or the request has already
  // ended.
  if (!interstitialOpen_) return;
  DevLog("Ads - Opening interstitial completely failed");
  FailInterstitialRequest();
}

void AdHelper::OnInterstitialRequestSuccess() {
  DevLog("Ads - OnInterstitialRequestSuccess");
  ReportFullAds("fullads_request_finish");
}

void AdHelper::OnInterstitialShowSuccess() {
  DevLog("Ads - OnInterstitialShowSuccess");
  // Without this, the 3 s retry would ask for another ad while this one is on the screen.
  StopInterstitialTimeOut();
  const AdParams params{{"ClickType", ConvertTypeClick(clickShowAdsType)}};
  ReportFullAds("fullads_show", &params, AdReports::Counter::InterstitialShow);
}

// Unlike OnInterstitialFailed, this does not go on to the next provider.
void AdHelper::OnInterstitialShowFailed() {
  DevLog("Ads - OnInterstitialShowFailed");
  StopInterstitialTimeOut();
  ReportFullAds("fullads_fail_load");
  // A request whose ad cannot be shown ends here, with its failure callback.
  if (interstitialOpen_) {
    interstitialOpen_ = false;
    onIntertitialFailed.Invoke();
  }
}

void AdHelper::OnInterstitialClosed() {
  DevLog("Ads - OnInterstitialClosed");
  StopInterstitialTimeOut();
  // The finish report and its counter need an index that names a listed provider, so they are left
  // out once the fallback has run past the end. Completing the request below does not depend on
  // this.
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size())) {
    const AdParams params{{"ClickType", ConvertTypeClick(clickShowAdsType)}};
    ReportFullAds("fullads_finish", &params, AdReports::Counter::InterstitialFinish);
  }
  // Only the request waiting for it is completed: a test interstitial completes nothing.
  if (interstitialOpen_) {
    interstitialOpen_ = false;
    // When the interstitial replaced a rewarded video, this runs the copy of the reward callback
    // made by AsAction, and so grants the reward.
    onIntertitialWatched.Invoke();
  }
}

void AdHelper::OnInterstitialRewareded() { DevLog("Ads - OnInterstitialRewareded"); }

void AdHelper::OnInterstitialClicked() { DevLog("Ads - OnInterstitialClicked"); }

// Rewarded videos.

void AdHelper::ShowRewardVideo(RewardType type, Action onWatched, Action onFailed) {
  clickShowAdsType = ClickShowAdsType::RewardVideoAds;
  ReportVideoAds("videoads_enter");
  // The enter report and clickShowAdsType come before this check, so a dropped request is still
  // reported and still sets the click type.
  if (openingRewardVideo) return;  // a request is in progress: these callbacks are dropped
  onRewardVideoFailed.Set(std::move(onFailed));
  onRewardVideoWatched.Set(std::move(onWatched));
  typeReward = type;
  isRewardVideoWathed = false;
  closedByPlayer_ = false;
  // This flag says a callback is owed, while openingRewardVideo says a video is being loaded or
  // shown. FailRewardRequest does nothing unless this one is set, so it must precede the
  // empty-list case.
  rewardOpen_ = true;
  if (rewardVideoProviders.empty()) {
    DevLog("Ads - There is no rewarded video provider");
    FailRewardRequest(false);
    return;
  }
  openingRewardVideo = true;
  ShowVideoRewardAdsProgress();
  // The number identifies this request's wait. A wait started as 1 ends without effect if it
  // resumes when indexTimeout is 2 or has been reset to 0.
  ++indexTimeout;
  StopRewardVideoTimeOut();
  TimeOutRewardAdsRoutine = StartRoutine(RewardVideoTimeOut(indexTimeout));
}

// Shared by ShowRewardVideo and the delayed reload. The reload therefore reports a click again and
// starts from the first provider, but gets no new time-out.
void AdHelper::ShowVideoRewardAdsProgress() {
  const AdParams params{{"reward", ConvertTypeReward(typeReward)}};
  ReportVideoAds("videoads_click", &params, AdReports::Counter::RewardVideoClick);
  if (rewardVideoProviders.empty()) return;
  DevLog("Ads - Opening rewarded video from " + rewardVideoProviders.front()->Name());
  iRewardVideoProvider = 0;
  rewardVideoProviders.front()->ShowRewardVideo();
}

engine::Routine AdHelper::RewardVideoTimeOut(int generation) {
  indexTimeout = generation;
  co_await engine::WaitForSeconds{kRewardVideoTimeOut};
  if (indexTimeout != generation) co_return;
  const char* opening = openingRewardVideo ? "True" : "False";
  DevLog(engine::Concat("Ads - Loading rewarded video time out ", opening, " isOpen ", opening, " callback ",
                        onRewardVideoFailed ? "set" : "none"));
  const AdParams error{{"Error", "Time out"}};
  ReportFullAds("fullads_request_fail", &error);
  if (!openingRewardVideo) co_return;
  if (onRewardVideoFailed) {
    ReportVideoAds("videoads_fail_load");
    // The interstitial takes over the rewarded request and grants the reward when it closes.
    rewardOpen_ = false;
    ShowInterstitial(AsAction(onRewardVideoWatched), AsAction(onRewardVideoFailed),
                     ClickShowAdsType::NoRewardCallIntertitial);
  }
  // Released after the hand-over, so a rewarded request made while the interstitial is being
  // started is turned away.
  openingRewardVideo = false;
}

void AdHelper::CheckShowIntertitial() {
  if (interstitialProviders.empty()) {
    // Nothing can stand in for the video: the request ends with its failure.
    FailRewardRequest(false);
    return;
  }
  for (AdsProvider* provider : interstitialProviders) {
    if (provider->IsInterstitialReady()) {
      rewardOpen_ = false;
      ShowInterstitial(AsAction(onRewardVideoWatched), AsAction(onRewardVideoFailed),
                       ClickShowAdsType::NoRewardCallIntertitial);
    } else {
      // An interstitial that is not ready leads to another try at the video after 10 s, with at
      // most one such wait pending. rewardOpen_ stays set, so a video shown by that try can still
      // end the request when it closes.
      StopRoutine(reloadRoutine_);
      reloadRoutine_ = StartRoutine(TimeLoadingRewardAds());
    }
  }
}

engine::Routine AdHelper::TimeLoadingRewardAds() {
  co_await engine::WaitForSeconds{kRewardVideoReload};
  DevLog("Ads - Loading rewarded video time out 20 ");
  // A rewarded request started during the wait has priority, and the reload then does nothing.
  if (!openingRewardVideo) ShowVideoRewardAdsProgress();
}

void AdHelper::StopRewardVideoTimeOut() {
  StopRoutine(TimeOutRewardAdsRoutine);
  TimeOutRewardAdsRoutine = {};
}

void AdHelper::FailRewardRequest(bool closedByPlayer) {
  if (!rewardOpen_) return;
  rewardOpen_ = false;
  // Set before the callback runs, because the callback reads it through LastFailureClosedByPlayer.
  closedByPlayer_ = closedByPlayer;
  // The callback may start a new rewarded request, which replaces the member; the local copy still
  // holds the handlers of the request that failed.
  const AdCallback failed = onRewardVideoFailed;
  failed.Invoke();
}

void AdHelper::OnRewardVideoOpened() {
  DevLog("Ads - OnRewardVideoOpened");
  // A video can open when the flag is down, for example after a reload. OnRewardVideoWatched
  // ignores the reward unless it is set.
  openingRewardVideo = true;
  // The time-out would otherwise put the replacement interstitial on top of a video that is
  // already open.
  StopRewardVideoTimeOut();
  allParamsDics.clear();
  allParamsDics.emplace_back("reward", ConvertTypeReward(typeReward));
  allParamsDics.emplace_back("ClickType", ConvertTypeClick(clickShowAdsType));
  ReportVideoAds("videoads_show", &allParamsDics, AdReports::Counter::RewardVideoShow);
}

void AdHelper::OnRewardedVideoAdStarted() {
  DevLog("Ads - OnRewardedVideoAdStarted");
  allParamsDics.clear();
  allParamsDics.emplace_back("reward", ConvertTypeReward(typeReward));
  allParamsDics.emplace_back("ClickType", ConvertTypeClick(clickShowAdsType));
  ReportVideoAds("videoads_show", &allParamsDics, AdReports::Counter::RewardVideoShow);
}

void AdHelper::OnRewardedVideoAdEnded() {
  DevLog("Ads - OnRewardedVideoAdEnded");
  StopRewardVideoTimeOut();
  ReportVideoAds("videoads_end");
}

void AdHelper::OnRewardVideoWatched() {
  AdsProvider* provider = CurrentRewardVideoProvider();
  DevLog("Ads - on reward video watched " + (provider ? provider->Name() : std::string()));
  StopRewardVideoTimeOut();
  // Clearing the flag below makes this check also drop a second reward event for the same video.
  if (!openingRewardVideo) return;
  openingRewardVideo = false;
  // The reward is only remembered here; OnRewardVideoClosed runs the callback once the video is
  // gone.
  isRewardVideoWathed = true;
  allParamsDics.clear();
  allParamsDics.emplace_back("reward", ConvertTypeReward(typeReward));
  allParamsDics.emplace_back("ClickType", ConvertTypeClick(clickShowAdsType));
  ReportVideoAds("videoads_finish", &allParamsDics, AdReports::Counter::RewardVideoFinish);
}

void AdHelper::OnRewardVideoClosed() {
  DevLog("Ads - OnRewardVideoClosed");
  StopRewardVideoTimeOut();
  // Worked out before the flags are reset, since the next line erases the reward remembered by
  // OnRewardVideoWatched.
  const bool watched = isRewardVideoWathed && onRewardVideoWatched;
  isRewardVideoWathed = false;
  openingRewardVideo = false;
  if (watched) {
    const AdCallback reward = onRewardVideoWatched;
    // Cleared before the call so that callbacks set by a new request from inside the reward
    // survive. A second close event finds no remembered reward and rewardOpen_ down, so neither
    // callback runs again.
    onRewardVideoWatched.Clear();
    rewardOpen_ = false;
    reward.Invoke();
  } else {
    // Closed before its reward: the request ends without one (the player chose so).
    FailRewardRequest(true);
  }
}

void AdHelper::OnRewardedVideoAdShowFailed() {
  AdsProvider* failed = CurrentRewardVideoProvider();
  DevLog("Ads - Cannot open rewarded video from " + (failed ? failed->Name() : std::string()));
  // With two providers, the first failure moves from 0 to 1 and shows the second; the next gives
  // 2, for which CurrentRewardVideoProvider returns null.
  ++iRewardVideoProvider;
  if (AdsProvider* next = CurrentRewardVideoProvider()) {
    DevLog("Ads - Try to open rewarded video from " + next->Name());
    next->ShowRewardVideo();
    return;
  }
  // After the time-out has handed the request to an interstitial this flag is down, so a late
  // failure does not start a second replacement.
  if (!openingRewardVideo) return;
  ReportVideoAds("videoads_fail_load");
  CheckShowIntertitial();
  // While this is set, ShowRewardVideo drops new requests and the reload in TimeLoadingRewardAds
  // is skipped, so it has to be released once the replacement is arranged.
  openingRewardVideo = false;
}

void AdHelper::OnRewardedVideoAvailabilityChanged() { DevLog("Ads - OnRewardedVideoAvailabilityChanged"); }

void AdHelper::OnRewardVideoClicked() {
  DevLog("Ads - OnRewardVideoClicked");
  const AdParams params{{"reward", ConvertTypeReward(typeReward)}};
  // A tap on the video uses the same event name and counter as the start of a request in
  // ShowVideoRewardAdsProgress.
  ReportVideoAds("videoads_click", &params, AdReports::Counter::RewardVideoClick);
}

// Banners.

void AdHelper::ShowBannerAds(RewardType /*type*/, AdsBannerPosition position, Action onWatched, Action onFailed) {
  // The empty placement makes the other method choose the provider call that takes none.
  ShowBannerAdsPlacement(RewardType::Ruby, position, "", std::move(onWatched), std::move(onFailed));
}

void AdHelper::ShowBannerAdsPlacement(RewardType /*type*/, AdsBannerPosition position, std::string placement,
                                      Action onWatched, Action onFailed) {
  onBannerFailed.Set(std::move(onFailed));
  onBannerWatched.Set(std::move(onWatched));
  iRewardVideoProvider = 0;
  // Banners have no provider list of their own and use the first rewarded-video provider, so
  // without one the request fails at once.
  if (rewardVideoProviders.empty()) {
    DevLog("Ads - There is no rewarded video provider");
    onBannerFailed.Invoke();
    return;
  }
  AdsProvider& provider = *rewardVideoProviders.front();
  if (placement.empty()) {
    provider.ShowbannerAds(AdsBannerSize(350, 100), position);
  } else {
    provider.ShowBannerAdsPlacement(AdsBannerSize(350, 100), position, std::move(placement));
  }
}

void AdHelper::HideBannerAds() {
  if (!rewardVideoProviders.empty()) rewardVideoProviders.front()->HideBannerAds();
}

// Invoking does not clear the handlers: they stay until the next banner request replaces them, and
// a repeated event runs them again.
void AdHelper::OnBannerWatched() { onBannerWatched.Invoke(); }

void AdHelper::OnBannerAdLoadFailed() { onBannerFailed.Invoke(); }

void AdHelper::OnBannerAdLoaded() {
  // Banner steps use Report and Count directly, so they reach analytics and the counter but not
  // the game's own ad event.
  Report("bannerads_show");
  Count(AdReports::Counter::BannerAdsShow);
}

void AdHelper::OnBannerAdClicked() {
  DevLog("Ads - OnBannerAdClicked");
  Report("bannerads_click");
  Count(AdReports::Counter::BannerAdsClick);
}

// Reports.

AdReports* AdHelper::Reports() const { return GetWorld().Services().Find<AdReports>(); }

// The service is looked up for each report, so a scene without one simply reports nothing.
void AdHelper::Report(const std::string& name, const AdParams* params) {
  if (AdReports* reports = Reports()) reports->LogEvent(name, params);
}

void AdHelper::Count(AdReports::Counter counter) {
  if (counter == AdReports::Counter::None) return;
  if (AdReports* reports = Reports()) reports->Count(counter);
}

// One call feeds three places: the analytics event with its parameters, the counter unless it is
// None, and the game's ad event, which gets the name and context but not the parameters.
void AdHelper::ReportFullAds(const std::string& name, const AdParams* params, AdReports::Counter counter) {
  Report(name, params);
  Count(counter);
  // The song and source are read at the moment of reporting, so a late event carries whatever
  // context AdsManager holds by then.
  if (AdReports* reports = Reports()) reports->fullads_event(AdsManager::indexSong, AdsManager::item_Source, name);
}

void AdHelper::ReportVideoAds(const std::string& name, const AdParams* params, AdReports::Counter counter) {
  Report(name, params);
  Count(counter);
  if (AdReports* reports = Reports()) {
    // The reward type sent here is AdsManager::type, while the reward parameter built by the
    // callers comes from typeReward.
    reports->videoads_event(AdsManager::indexSong, AdsManager::item_Source, AdsManager::type, name);
  }
}

}  // namespace Orbrook::Utils
