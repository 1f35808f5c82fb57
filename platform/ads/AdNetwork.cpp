/*
 * Simulates an ad network on top of AdLoad. Requests start loads, Step polls them each frame, and
 * a finished interstitial or video waits in its ready slot until a show moves it into the overlay,
 * while a finished banner opens at once. Outcomes and clicks pass as closures through one queue,
 * events_, which Step empties towards the listeners, so no listener is called from inside a
 * request. Both full-screen kinds share overlay_, so one blocks the other. A unit must be started
 * with Init before its loads are accepted.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "platform/ads/AdBanner.h"
#include "platform/ads/AdvertisingId.h"

namespace platform::ads {
namespace {

// A rewarded video that failed to load is tried again after 5 s, then 10, 20, ... up to 60.
constexpr double kFirstVideoRetry = 5;
constexpr double kLastVideoRetry = 60;

const char* UnitName(AdUnit unit) {
  switch (unit) {
    case AdUnit::Interstitial:
      return "interstitial";
    case AdUnit::RewardedVideo:
      return "rewarded video";
    case AdUnit::Banner:
      return "banner";
  }
  return "";
}

// Indexes unitStarted_ and listeners_, which hold three entries each; another unit needs both
// arrays to grow.
size_t Index(AdUnit unit) { return static_cast<size_t>(unit); }

// Passed with the click and reward events of every rewarded video, whichever creative was shown.
const AdPlacement kVideoPlacement{.name = "DefaultRewardedVideo", .rewardName = "Reward", .rewardAmount = 1};

}  // namespace

AdNetwork::AdNetwork(engine::App& app) : app_(app) {
  hook_ = app_.AddHook(engine::FramePhase::BeginFrame, [this] { Step(); });
  // The loads and clips go while the network thread and the audio device are still there
  // (they are subsystems too, and may be destroyed before this one).
  shutdownHook_ = app_.AddHook(engine::FramePhase::Shutdown, [this] { Clear(); });
}

AdNetwork::~AdNetwork() {
  Clear();
  app_.RemoveHook(hook_);
  app_.RemoveHook(shutdownHook_);
}

// Runs from the shutdown hook and again from the destructor, where it covers a network destroyed
// without that phase. Dropping a load whose picture is still being written waits for the write,
// since the future of an async task blocks in its destructor. Events not yet delivered are lost.
void AdNetwork::Clear() {
  interstitialLoads_.clear();
  videoLoad_.reset();
  bannerLoad_.reset();
  readyInterstitial_.reset();
  readyVideo_.reset();
  events_.clear();
}

AdNetwork& AdNetwork::Of(engine::App& app) {
  if (AdNetwork* network = app.GetSubsystem<AdNetwork>()) return *network;
  return app.AddSubsystem<AdNetwork>(app);
}

// Loads already under way keep the server address, fill result and due time they started with. The
// show failure share is read at each show, so it changes at once.
void AdNetwork::Configure(AdNetworkSettings settings) {
  settings_ = std::move(settings);
  engine::Log::Info("Ad network: ", settings_.Describe());
}

std::string AdNetwork::AdvertiserId() { return AdvertisingId::Get(); }

void AdNetwork::ValidateIntegration() {
  engine::Log::Info("Ad network: ads come from ", AdLoad::UrlOf(settings_.serverUrl, "ads/inventory.json"),
                    clientSideCallbacks_ ? "" : " (client-side callbacks are off)");
}

// Starting a unit twice is a success without effect, so the video unit begins its automatic
// loading only once. Interstitials and banners wait for an explicit request.
bool AdNetwork::Init(const std::string& appKey, AdUnit unit) {
  if (appKey.empty()) {
    engine::Log::Error("Ad network: no app key, the ", UnitName(unit), " unit does not start");
    return false;
  }
  if (unitStarted_[Index(unit)]) return true;
  unitStarted_[Index(unit)] = true;
  engine::Log::Info("Ad network: the ", UnitName(unit), " unit started");
  if (unit == AdUnit::RewardedVideo) LoadVideo();
  return true;
}

// One listener per unit: a later call replaces the earlier one, and null makes the unit's events
// vanish at delivery. The pointer is not owned and must stay valid while subscribed.
void AdNetwork::Subscribe(AdUnit unit, AdSdkListener* listener) { listeners_[Index(unit)] = listener; }

void AdNetwork::Raise(AdUnit unit, Event event) { events_.emplace_back(unit, std::move(event)); }

double AdNetwork::Now() const { return app_.GetClock().UnscaledTime(); }

// True for the given share of calls: 0.25 succeeds about one time in four. Shares of 0 and 1 are
// settled without using a random number, so switching between them and a fraction shifts the later
// draws of a seeded run.
bool AdNetwork::Draw(double share) {
  if (share >= 1) return true;
  if (share <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(random_) < share;
}

std::unique_ptr<AdLoad> AdNetwork::StartLoad(CreativeKind kind) {
  // Drawn in a statement of its own before the creative's number, which fixes the order in which
  // the random stream is used. An unfilled load still asks the server.
  const bool filled = Draw(settings_.fill);
  return std::make_unique<AdLoad>(settings_.serverUrl, kind, static_cast<std::uint32_t>(random_()), filled);
}

void AdNetwork::LoadInterstitial() {
  if (!unitStarted_[Index(AdUnit::Interstitial)]) {
    Raise(AdUnit::Interstitial, [](AdSdkListener& l) {
      l.InterstitialLoadFailed({.code = kNotInitialised, .description = "the interstitial unit is not started"});
    });
    return;
  }
  if (settings_.silent) return;  // never answers, as a network that lost the request
  // The due time is a minimum: the answer comes when the load is done and the latency has passed,
  // whichever is later.
  interstitialLoads_.push_back({StartLoad(CreativeKind::Interstitial), Now() + settings_.latency});
}

// Keeps at most one video loading or ready. Called by Init, by the retry timer, after a failed
// show and when a video closes; each call also cancels a planned retry.
void AdNetwork::LoadVideo() {
  videoRetryAt_ = -1;
  if (settings_.silent || videoLoad_ || readyVideo_) return;
  videoLoad_ = PendingLoad{StartLoad(CreativeKind::Rewarded), Now() + settings_.latency};
}

// Returns true even when nothing can be shown, as the outcome arrives as an event. An ad is used
// up by the attempt, including one that the failure draw rejects.
bool AdNetwork::ShowInterstitial() {
  if (overlay_ || !readyInterstitial_) {
    const char* why = overlay_ ? "another ad is on screen" : "no interstitial is loaded";
    Raise(AdUnit::Interstitial, [why](AdSdkListener& l) {
      l.InterstitialShowFailed({.code = kNoAdLoaded, .description = why});
    });
    return true;
  }
  LoadedAd ad = std::move(*readyInterstitial_);
  // A moved-from optional still holds a value, so without the reset IsInterstitialReady would stay
  // true.
  readyInterstitial_.reset();
  if (Draw(settings_.showFail)) {
    Raise(AdUnit::Interstitial, [](AdSdkListener& l) {
      l.InterstitialShowFailed({.code = kShowFailed, .description = "the interstitial could not be shown"});
    });
    return true;
  }
  AdOverlay::Callbacks callbacks{
      .clicked = [this] { Raise(AdUnit::Interstitial, [](AdSdkListener& l) { l.InterstitialClicked(); }); },
      .ended = nullptr,
      .closed = [this] { Raise(AdUnit::Interstitial, [](AdSdkListener& l) { l.InterstitialClosed(); }); }};
  overlay_ = &AdOverlay::Open(app_.GetWorld(), AdOverlay::Kind::Interstitial, std::move(ad), std::move(callbacks));
  // OnApplicationPause reaches only an overlay that is already open, so one opened during a pause
  // has to be told here.
  if (paused_) overlay_->SetPaused(true);
  Raise(AdUnit::Interstitial, [](AdSdkListener& l) { l.InterstitialOpened(); });
  Raise(AdUnit::Interstitial, [](AdSdkListener& l) { l.InterstitialShowSucceeded(); });
  return true;
}

// Follows the interstitial's path, but also reports the change in availability and loads the next
// video by itself, after a failed show or once this one closes.
bool AdNetwork::ShowRewardedVideo() {
  if (overlay_ || !readyVideo_) {
    const char* why = overlay_ ? "another ad is on screen" : "no rewarded video is available";
    Raise(AdUnit::RewardedVideo, [why](AdSdkListener& l) {
      l.RewardedVideoShowFailed({.code = kNoAdLoaded, .description = why});
    });
    return true;
  }
  LoadedAd ad = std::move(*readyVideo_);
  readyVideo_.reset();
  // Raised before the failure draw, so listeners hear that the video is gone ahead of how the show
  // went.
  Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoAvailabilityChanged(false); });
  if (Draw(settings_.showFail)) {
    Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) {
      l.RewardedVideoShowFailed({.code = kShowFailed, .description = "the rewarded video could not be shown"});
    });
    LoadVideo();
    return true;
  }
  AdOverlay::Callbacks callbacks{
      .clicked =
          [this] {
            Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoClicked(kVideoPlacement); });
          },
      .ended =
          [this] {
            Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoEnded(); });
            // The queue keeps its order, so the reward follows the end of the video.
            Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoRewarded(kVideoPlacement); });
          },
      .closed =
          [this] {
            Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoClosed(); });
            // The ready slot was emptied when the show began; otherwise this call would return
            // without loading.
            LoadVideo();
          }};
  overlay_ = &AdOverlay::Open(app_.GetWorld(), AdOverlay::Kind::Rewarded, std::move(ad), std::move(callbacks));
  if (paused_) overlay_->SetPaused(true);
  Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoOpened(); });
  Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoStarted(); });
  return true;
}

bool AdNetwork::LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) {
  if (!unitStarted_[Index(AdUnit::Banner)]) {
    Raise(AdUnit::Banner, [](AdSdkListener& l) {
      l.BannerLoadFailed({.code = kNotInitialised, .description = "the banner unit is not started"});
    });
    return true;
  }
  if (!placement.empty()) engine::Log::Info("Ad network: banner for the placement '", placement, "'");
  // Kept in members until the load finishes. A second request replaces both these values and the
  // pending load, so the first one never answers.
  bannerSize_ = size;
  bannerPosition_ = position;
  if (settings_.silent) return true;
  bannerLoad_ = PendingLoad{StartLoad(CreativeKind::Banner), Now() + settings_.latency};
  return true;
}

void AdNetwork::HideBanner() {
  // Without this, a load still under way would bring the banner back after it was hidden.
  bannerLoad_.reset();
  if (AdBanner* banner = banner_.Get()) banner->GetWorld().Destroy(banner->GetGameObject());
  banner_ = nullptr;
}

void AdNetwork::OnApplicationPause(bool paused) {
  paused_ = paused;
  if (AdOverlay* overlay = overlay_.Get()) overlay->SetPaused(paused);
}

// Loads step before delivery, so an answer found in this frame reaches its listener in the same
// frame.
void AdNetwork::Step() {
  StepInterstitials();
  StepVideo();
  StepBanner();
  // Events raised while delivering wait for the next frame, like those of a real network.
  std::deque<std::pair<AdUnit, Event>> due;
  // Listeners may call back into the network and raise more events; the swap keeps those from
  // changing the queue being walked.
  due.swap(events_);
  for (auto& [unit, event] : due) {
    if (AdSdkListener* listener = listeners_[Index(unit)]) event(*listener);
  }
}

void AdNetwork::StepInterstitials() {
  // Loads answer in the order they were asked for, each exactly once.
  while (!interstitialLoads_.empty()) {
    PendingLoad& front = interstitialLoads_.front();
    // Poll comes first so that the load keeps moving during its latency. Only the front is polled:
    // a later load that finishes early waits its turn.
    if (!front.load->Poll() || Now() < front.due) break;
    if (front.load->Failed()) {
      AdError error = front.load->Error();
      engine::Log::Info("Ad network: interstitial load failed: ", error.description);
      // The error is captured by value, because the load is gone before the event is delivered.
      Raise(AdUnit::Interstitial, [error](AdSdkListener& l) { l.InterstitialLoadFailed(error); });
    } else {
      // An interstitial that is ready but not yet shown is replaced by the newer one.
      readyInterstitial_ = front.load->Ad();
      Raise(AdUnit::Interstitial, [](AdSdkListener& l) { l.InterstitialReady(); });
    }
    interstitialLoads_.pop_front();
  }
}

void AdNetwork::StepVideo() {
  // A negative time means that no retry is planned.
  if (videoRetryAt_ >= 0 && Now() >= videoRetryAt_) LoadVideo();
  if (!videoLoad_ || !videoLoad_->load->Poll() || Now() < videoLoad_->due) return;
  if (videoLoad_->load->Failed()) {
    engine::Log::Info("Ad network: rewarded video load failed: ", videoLoad_->load->Error().description);
    // The delay starts at 0, so failures in a row wait 5, 10, 20, 40 and then 60 seconds, as 80 is
    // cut to the limit. A success sets it back to 0.
    videoRetryDelay_ = std::clamp(videoRetryDelay_ * 2, kFirstVideoRetry, kLastVideoRetry);
    videoRetryAt_ = Now() + videoRetryDelay_;
  } else {
    readyVideo_ = videoLoad_->load->Ad();
    videoRetryDelay_ = 0;
    Raise(AdUnit::RewardedVideo, [](AdSdkListener& l) { l.RewardedVideoAvailabilityChanged(true); });
  }
  videoLoad_.reset();
}

void AdNetwork::StepBanner() {
  if (!bannerLoad_ || !bannerLoad_->load->Poll() || Now() < bannerLoad_->due) return;
  if (bannerLoad_->load->Failed()) {
    AdError error = bannerLoad_->load->Error();
    Raise(AdUnit::Banner, [error](AdSdkListener& l) { l.BannerLoadFailed(error); });
  } else {
    // The old strip goes only once its successor has loaded; a failed load leaves it on screen.
    if (AdBanner* old = banner_.Get()) old->GetWorld().Destroy(old->GetGameObject());
    banner_ = &AdBanner::Open(app_.GetWorld(), bannerLoad_->load->Ad(), bannerSize_, bannerPosition_,
                              [this] { Raise(AdUnit::Banner, [](AdSdkListener& l) { l.BannerClicked(); }); });
    Raise(AdUnit::Banner, [](AdSdkListener& l) { l.BannerLoaded(); });
  }
  bannerLoad_.reset();
}

}  // namespace platform::ads
