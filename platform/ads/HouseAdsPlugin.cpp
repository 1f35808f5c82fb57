/*
 * Takes house ads from loading to display and turns what happens into event texts. After
 * ActiveEngine has accepted the description, InitialAds queues one load per kind. Step runs at the
 * start of each frame: it moves finished loads into the ready slots, closes a banner whose time is
 * up and delivers the queued events. The Show methods take their ad from its slot, and closing an
 * interstitial or a video queues the next load. Report only appends to events_, so the receiver is
 * never called from inside a Show call or an ad's callback.
 */
#include "platform/ads/HouseAdsPlugin.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/ads/AdBanner.h"
#include "platform/ads/AdOverlay.h"

namespace platform::ads {
namespace {

// Empty fields are kept so that each later one stays at its index: "a;;b" gives "a", "" and "b".
// An empty text gives one empty field.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find(';', begin);
    fields.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return fields;
}

}  // namespace

HouseAdsPlugin::HouseAdsPlugin(engine::App& app) : app_(app) {
  hook_ = app_.AddHook(engine::FramePhase::BeginFrame, [this] { Step(); });
  // As the ad network: loads and clips go before the network thread and the audio device.
  shutdownHook_ = app_.AddHook(engine::FramePhase::Shutdown, [this] { Clear(); });
}

// Both hooks capture this, so they must be removed before the object goes.
HouseAdsPlugin::~HouseAdsPlugin() {
  Clear();
  app_.RemoveHook(hook_);
  app_.RemoveHook(shutdownHook_);
}

// Can run at Shutdown and again from the destructor, where it finds nothing left. Dropping the
// receiver means later events reach nobody.
void HouseAdsPlugin::Clear() {
  loads_.clear();
  readyInterstitial_.reset();
  readyVideo_.reset();
  readyBanner_.reset();
  events_.clear();
  receiver_ = nullptr;
}

HouseAdsPlugin& HouseAdsPlugin::Of(engine::App& app) {
  if (HouseAdsPlugin* plugin = app.GetSubsystem<HouseAdsPlugin>()) return *plugin;
  return app.AddSubsystem<HouseAdsPlugin>(app);
}

void HouseAdsPlugin::Report(std::string text) {
  // Logged before the text is moved into the queue.
  if (logging_) engine::Log::Info("House ads: ", text);
  events_.push_back(std::move(text));
}

int HouseAdsPlugin::ActiveEngine(const std::string& params) {
  const std::vector<std::string> fields = Fields(params);
  // The advertising id, the package, the secret key and the address are what the service
  // needs; the other fields describe the device for its reports.
  if (fields.size() < kActivationFields || fields[0].empty() || fields[1].empty() || fields[4].empty() ||
      fields[11].empty()) {
    engine::Log::Error("House ads: the activation text is incomplete");
    return 0;
  }
  activated_ = true;
  secretKey_ = fields[4];
  // Only the exact text "True" turns the event log on; "true" or "1" leaves it off.
  logging_ = fields[5] == "True";
  adsId_ = fields[0];
  engine::Log::Info("House ads: activated for ", fields[3], " ", fields[2], " (", fields[1], ") on a ", fields[8]);
  return 1;
}

void HouseAdsPlugin::InitialAds(const std::string& secretKey) {
  if (!activated_ || secretKey != secretKey_) {
    engine::Log::Error(activated_ ? "House ads: the secret key is not the activation's" : "House ads: not activated");
    Report("Cpro_init_fail");
    return;
  }
  // A repeated call with the right key does nothing, so the first loads are not queued twice.
  if (started_) return;
  started_ = true;
  Report("Cpro_Request");
  for (CreativeKind kind : {CreativeKind::Interstitial, CreativeKind::Rewarded, CreativeKind::Banner}) Load(kind);
}

void HouseAdsPlugin::Load(CreativeKind kind) {
  // The random number comes from the plug-in's own stream. New loads join the end of the queue,
  // which Step works through from the front.
  loads_.push_back({std::make_unique<AdLoad>(serverUrl_, kind, static_cast<std::uint32_t>(random_()), true), kind});
}

std::optional<LoadedAd>& HouseAdsPlugin::ReadyOf(CreativeKind kind) {
  switch (kind) {
    case CreativeKind::Interstitial:
      return readyInterstitial_;
    case CreativeKind::Rewarded:
      return readyVideo_;
    case CreativeKind::Banner:
      break;
  }
  // Reached for banners, and it also gives the function a result on every path.
  return readyBanner_;
}

void HouseAdsPlugin::ShowIntertitialAds() {
  // An interstitial and a video share overlay_, so only one of them can be on screen. The messages
  // below test the conditions in this same order.
  if (!started_ || overlay_ || !readyInterstitial_) {
    Report(!started_ ? "fullads_error: the house ads are not started"
                     : overlay_ ? "fullads_error: another ad is on screen" : "fullads_error: no house ad is loaded");
    return;
  }
  AdOverlay::Callbacks callbacks{.clicked = [this] { Report("fullads_click"); },
                                 .ended = nullptr,
                                 .closed =
                                     [this] {
                                       Report("fullads_close");
                                       // Queues the replacement as soon as this ad closes. Until
                                       // it has loaded, another call reports that no house ad is
                                       // loaded.
                                       Load(CreativeKind::Interstitial);
                                     }};
  overlay_ = &AdOverlay::Open(app_.GetWorld(), AdOverlay::Kind::Interstitial, std::move(*readyInterstitial_),
                              std::move(callbacks));
  // Moving out of an optional's value leaves the optional engaged, so without the reset the next
  // call would open an emptied ad.
  readyInterstitial_.reset();
  Report("fullads_show");
}

void HouseAdsPlugin::ShowRewardAds() {
  if (!started_ || overlay_ || !readyVideo_) {
    Report(!started_ ? "videoads_error: the house ads are not started"
                     : overlay_ ? "videoads_error: another ad is on screen" : "videoads_error: no house video is loaded");
    return;
  }
  AdOverlay::Callbacks callbacks{.clicked = [this] { Report("videoads_click"); },
                                 .ended = [this] { Report("videoads_end"); },
                                 .closed =
                                     [this] {
                                       Report("videoads_close");
                                       Load(CreativeKind::Rewarded);
                                     }};
  overlay_ = &AdOverlay::Open(app_.GetWorld(), AdOverlay::Kind::Rewarded, std::move(*readyVideo_), std::move(callbacks));
  readyVideo_.reset();
  Report("videoads_show");
}

void HouseAdsPlugin::ShowBannerAds() {
  // Unlike the other two kinds, a banner that cannot be shown is only logged and raises no event.
  if (!started_ || !readyBanner_) {
    engine::Log::Info("House ads: no banner to show");
    return;
  }
  // A banner still up is replaced without a "bannerads_close", and the time starts again: shown at
  // 100 s and again at 104 s, it closes at 114 s with one close event.
  if (AdBanner* old = banner_.Get()) old->GetWorld().Destroy(old->GetGameObject());
  // The ad is passed without being moved out and its slot is kept, so the same banner can be shown
  // again without a new load.
  banner_ = &AdBanner::Open(app_.GetWorld(), *readyBanner_, {}, BannerPosition::Bottom,
                            [this] { Report("bannerads_click"); });
  bannerUntil_ = app_.GetClock().UnscaledTime() + kBannerSeconds;
  Report("bannerads_show");
}

void HouseAdsPlugin::Step() {
  // Only the front load is polled, so one that finishes early waits for those before it and
  // results are handled in the order requested.
  while (!loads_.empty() && loads_.front().load->Poll()) {
    Pending done = std::move(loads_.front());
    loads_.pop_front();
    if (done.load->Failed()) {
      engine::Log::Warning("House ads: a ", KindName(done.kind), " ad did not load: ", done.load->Error().description);
      Report("Cpro_error");
      continue;
    }
    // Sent once, for the first load that succeeds, whichever kind it is.
    if (!announced_) {
      announced_ = true;
      Report("Cpro_loaded");
    }
    ReadyOf(done.kind) = done.load->Ad();
    if (done.kind == CreativeKind::Interstitial) Report("fullads_init");
    if (done.kind == CreativeKind::Rewarded) Report("videoads_init");
  }
  // A negative time means no banner is due to close.
  if (bannerUntil_ >= 0 && app_.GetClock().UnscaledTime() >= bannerUntil_) {
    bannerUntil_ = -1;
    if (AdBanner* banner = banner_.Get()) banner->GetWorld().Destroy(banner->GetGameObject());
    banner_ = nullptr;
    Report("bannerads_close");
  }
  std::deque<std::string> due;
  // The swap lets a receiver cause new events while this loop runs: they go into the emptied
  // events_ and wait for the next frame, instead of changing the queue being walked. Events
  // reported earlier in this step are still delivered now.
  due.swap(events_);
  for (const std::string& event : due) {
    // Tested for each event, since a receiver may clear itself; events with no receiver are
    // dropped.
    if (receiver_) receiver_(event);
  }
}

}  // namespace platform::ads
