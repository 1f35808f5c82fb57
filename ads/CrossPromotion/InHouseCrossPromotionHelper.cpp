/*
 * Starts the house ads and keeps a waiting completion for an ad until an event settles it.
 * Initialize builds the provider map and an ordered list, then asks for the advertising id; once
 * that and a local address are there, the first listed provider gets the activation text and each
 * provider in the map is subscribed to and started. Show calls store their completion and go to
 * the first listed provider only. Answers come back as provider events or as plug-in texts through
 * LogEvent, and both ways end in Complete.
 */
#include "ads/CrossPromotion/InHouseCrossPromotionHelper.h"

#include <algorithm>

#include "ads/CrossPromotion/IPManager.h"
#include "ads/CrossPromotion/InHouseCrossPromotionAndroid.h"
#include "ads/CrossPromotion/InHouseEventCallback.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "platform/ads/AdvertisingId.h"
#include "platform/ads/DeviceInfo.h"
#include "platform/ads/HouseAdsPlugin.h"

namespace Orbrook::CrossPromotion {

// The id and address sources are held as functions; an empty one later counts as no answer, which
// leaves the house ads off.
InHouseCrossPromotionHelper::InHouseCrossPromotionHelper()
    : androidSecretKey(NETSWISH_HOUSE_ADS_KEY),
      advertisingIdSource(platform::ads::AdvertisingId::Get),
      localAddress(IPManager::GetLocalIPAddress) {}

void InHouseCrossPromotionHelper::Awake() { GetGameObject().DontDestroyOnLoad(); }

void InHouseCrossPromotionHelper::OnApplicationPause(bool paused) {
  for (auto& [name, provider] : adsProvidersMap) provider->OnAppPaused(paused);
}

void InHouseCrossPromotionHelper::Initialize() {
  ActiveCPro();
  StartRoutine(AskAdvertisingId());
}

void InHouseCrossPromotionHelper::ActiveCPro() {
  // A second call changes nothing, so the list cannot receive the same providers again.
  if (initialized) return;
  initialized = true;
  if (!adsProvidersMap.empty()) return;
  if (std::find(adsProviders.begin(), adsProviders.end(), "Crosspromotion") != adsProviders.end()) {
    adsProvidersMap.emplace("Crosspromotion", std::make_unique<InHouseCrossPromotionAndroid>(*this, [] {
                              // Looked up at each binding rather than once, so the plug-in belongs
                              // to the app current at that moment; without an app the caller gets
                              // null.
                              engine::App* app = engine::App::Current();
                              return app ? &platform::ads::HouseAdsPlugin::Of(*app) : nullptr;
                            }));
  }
  // The list follows the order of adsProviders, not the map's, because its first entry serves the
  // show calls. Names without a provider are left out.
  for (const std::string& name : adsProviders) {
    if (InHouseCrossPromotionProvider* provider = GetAdsProvider(name)) interstitialProviders.push_back(provider);
  }
}

// The platform answers the advertising id at the next frame, as a phone's does later.
engine::Routine InHouseCrossPromotionHelper::AskAdvertisingId() {
  co_await engine::NextFrame{};
  OnAdvertisingId(advertisingIdSource ? advertisingIdSource() : std::string());
}

void InHouseCrossPromotionHelper::OnAdvertisingId(std::string id) {
  advertisingId = std::move(id);
  if (advertisingId.empty()) {
    engine::Log::Warning("[CrossPromotion: ] no advertising id: the house ads stay off");
    return;
  }
  std::string error;
  const std::optional<std::string> address = localAddress ? localAddress(error) : std::nullopt;
  if (!address) {
    engine::Log::Error(error.empty() ? IPManager::kNoAddress : error);
    return;
  }
  const std::string params = ActivationParams(*address);
  engine::Log::Info("[CrossPromotion: ] params 2 ", WithoutKey(params));
  // Activation comes before the providers' Initialize. Both need the id stored above: the text
  // contains it, and Initialize may read it back through this helper.
  if (InHouseCrossPromotionProvider* first = First()) first->ActiveEngine(params);
  for (auto& [name, provider] : adsProvidersMap) {
    // Subscribed before the routine starts, so an event raised during Initialize is not lost.
    Subscribe(*provider);
    StartRoutine(provider->Initialize());
  }
}

std::string InHouseCrossPromotionHelper::ActivationParams(const std::string& address) const {
  using platform::ads::DeviceInfo;
  // The fields have no names in the text, so their order is fixed; WithoutKey counts on the key
  // being the fifth.
  const std::string fields[] = {advertisingId,
                                kPackageId,
                                NETSWISH_VERSION,
                                kProductName,
                                GetSecretKey(),
                                isShowLog ? "True" : "False",
                                DeviceInfo::Model(),
                                DeviceInfo::HostName(),
                                kDeviceType,
                                DeviceInfo::OperatingSystem(),
                                DeviceInfo::LanguageName(),
                                address};
  std::string params;
  for (const std::string& field : fields) {
    // An empty first field would get no separator and shift the others by one place.
    // OnAdvertisingId returns early on an empty id, so its call cannot run into this.
    if (!params.empty()) params += ';';
    // A field may not split the text.
    std::string clean = field;
    std::replace(clean.begin(), clean.end(), ';', ',');
    params += clean;
  }
  return params + ";;;";
}

std::string InHouseCrossPromotionHelper::WithoutKey(const std::string& params) {
  // The key is the fifth field.
  size_t start = 0;
  // Each turn moves start past one separator, so four turns reach the key. In a;b;c;d;KEY;f start
  // ends at 8 and the next separator is at 11, which gives a;b;c;d;;f with the field kept but
  // empty. A text with fewer than four separators has no fifth field and is returned whole.
  for (int field = 0; field < 4; ++field) {
    start = params.find(';', start);
    if (start == std::string::npos) return params;
    ++start;
  }
  const size_t end = params.find(';', start);
  return params.substr(0, start) + (end == std::string::npos ? "" : params.substr(end));
}

void InHouseCrossPromotionHelper::Subscribe(InHouseCrossPromotionProvider& provider) {
  provider.OnInitIntertitialAds.Add([this] { OnIntertitialInitEvent.Invoke(); });
  provider.OnInitRewardAds.Add([this] { OnRewardVideoInitEvent.Invoke(); });
  // An ad may report both its end and its closing; the first to arrive completes it, and the
  // second finds the slot empty.
  provider.OnInterstitialEnd.Add([this] { Complete(OnIntertitialClosedEvent, true); });
  provider.OnInterstitialClosed.Add([this] { Complete(OnIntertitialClosedEvent, true); });
  provider.OnRewardedVideoAdEnded.Add([this] { Complete(OnRewardVideoClosedEvent, true); });
  provider.OnRewardVideoClosed.Add([this] { Complete(OnRewardVideoClosedEvent, true); });
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::First() const {
  return interstitialProviders.empty() ? nullptr : interstitialProviders.front();
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(const std::string& name) const {
  const auto it = adsProvidersMap.find(name);
  return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(const std::string& name) const {
  InHouseCrossPromotionProvider* provider = GetAdsProvider(name);
  return provider && provider->IsInterstitialReady();
}

void InHouseCrossPromotionHelper::Complete(Completion& completion, bool result) {
  if (!completion) return;
  // The slot is emptied before the call, so the completion may itself ask for the next ad without
  // its new completion being wiped afterwards.
  const Completion run = std::exchange(completion, nullptr);
  run(result);
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(Completion onComplete) {
  // Stored before the provider is called, since an answer may come back from inside
  // ShowInterstitial.
  OnIntertitialClosedEvent = std::move(onComplete);
  if (InHouseCrossPromotionProvider* first = First()) {
    first->ShowInterstitial();
  } else {
    engine::Log::Warning("[CrossPromotion: ] no provider shows house ads");
    Complete(OnIntertitialClosedEvent, false);
  }
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(Completion onComplete) {
  OnRewardVideoClosedEvent = std::move(onComplete);
  if (InHouseCrossPromotionProvider* first = First()) {
    first->ShowRewardVideo();
  } else {
    engine::Log::Warning("[CrossPromotion: ] no provider shows house ads");
    Complete(OnRewardVideoClosedEvent, false);
  }
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(Completion onComplete) {
  OnBannerClosedEvent = std::move(onComplete);  // no event completes a banner
  if (InHouseCrossPromotionProvider* first = First()) first->ShowBanner();
}

void InHouseCrossPromotionHelper::LogEvent(const std::string& eventData) {
  using E = InHouseEventCallback;
  // Errors match on a part of the text, so details around the name do no harm; the other events
  // need the exact text.
  const auto contains = [&eventData](const char* part) { return eventData.find(part) != std::string::npos; };
  if (eventData == E::videoads_init) OnRewardVideoInitEvent.Invoke();
  if (eventData == E::videoads_end || eventData == E::videoads_close) Complete(OnRewardVideoClosedEvent, true);
  // Counts only while a completion waits, so an error after the ad was settled is neither logged
  // nor passed on.
  if (contains(E::videoads_error) && OnRewardVideoClosedEvent) {
    engine::Log::Error("ad request failed to load: ", eventData);
    Complete(OnRewardVideoClosedEvent, false);
  }
  if (eventData == E::fullads_init) OnIntertitialInitEvent.Invoke();
  if (eventData == E::fullads_end || eventData == E::fullads_close) Complete(OnIntertitialClosedEvent, true);
  if (contains(E::fullads_error) && OnIntertitialClosedEvent) {
    engine::Log::Error("ad request failed to load: ", eventData);
    Complete(OnIntertitialClosedEvent, false);
  }
}

}  // namespace Orbrook::CrossPromotion
