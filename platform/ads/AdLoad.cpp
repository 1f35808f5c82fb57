/*
 * Drives one ad load as a chain of steps that Poll moves on. The constructor requests the
 * inventory, its answer picks a creative and starts the picture and, for a rewarded video, the
 * audio beside it, and the picture then goes to disk in a task. Each handler takes its finished
 * request out of its member, so the load is done once no member holds pending work. The first
 * failure ends the load through Fail.
 */
#include "platform/ads/AdLoad.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/Reachability.h"
#include "engine/storage/DataFiles.h"

namespace platform::ads {
namespace {

// An inventory is a small text; a picture a few hundred kilobytes at most.
constexpr std::size_t kMaxInventoryBytes = std::size_t{1} << 20;
// A shift by 20 counts in MiB, so this is 8 * 1,048,576 = 8,388,608 bytes.
constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxAudioBytes = std::size_t{30} << 20;
constexpr double kStallSeconds = 15;

// Flattens a server path into one file name, so creating the cache folder itself is enough:
// "ads/pictures/a.svg" becomes "ads_pictures_a.svg".
std::string CacheName(const std::string& path) {
  std::string name = path;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

}  // namespace

AdLoad::AdLoad(std::string serverUrl, CreativeKind kind, std::uint32_t draw, bool filled)
    : serverUrl_(std::move(serverUrl)), kind_(kind), draw_(draw), filled_(filled) {
  // The ad server is somewhere on the internet, even when a test serves it from a folder.
  if (!engine::Reachability::IsReachable()) {
    // Only noted here; the first Poll turns it into the error, so Done() is still false right
    // after construction.
    offline_ = true;
    return;
  }
  inventory_ = engine::UrlRequest::Get(UrlOf(serverUrl_, "ads/inventory.json"),
                                       {.maxBytes = kMaxInventoryBytes, .stallSeconds = kStallSeconds});
}

std::filesystem::path AdLoad::CacheDir() { return engine::Paths::Data() / "ad-cache"; }

// Strips every trailing slash of the base, so "base//" and "a.svg" give "base/a.svg". A leading
// slash in the path is not removed.
std::string AdLoad::UrlOf(const std::string& serverUrl, const std::string& path) {
  std::string base = serverUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + path;
}

// The code must not be 0, because Failed() tells failure from success by it. The calling handler
// has already taken its own request out, so only the others are released.
void AdLoad::Fail(int code, std::string description) {
  error_ = AdError{.code = code, .description = std::move(description)};
  done_ = true;
  if (inventory_) inventory_->Release();
  if (picture_) picture_->Release();
  if (audio_) audio_->Release();
}

bool AdLoad::Poll() {
  if (done_) return true;
  if (offline_) {
    Fail(kServerUnreachable, "the device is offline");
    return true;
  }
  if (inventory_ && inventory_->isDone()) OnInventory();
  if (!done_ && picture_ && picture_->isDone()) OnPicture();
  // A wait of zero seconds only asks for the state, so a slow disk does not block the frame.
  if (!done_ && writing_.valid() && writing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) OnPictureKept();
  if (!done_ && audio_ && audio_->isDone()) OnAudio();
  // Evaluated last, because a handler above may just have started the next step; a load waiting
  // for its picture or audio is not yet done.
  if (!done_ && !inventory_ && !picture_ && !writing_.valid() && !audio_) done_ = true;
  return done_;
}

void AdLoad::OnInventory() {
  // Emptying the member keeps Poll from handling the same answer twice, while the local pointer
  // keeps the request alive to the end of the handler.
  const std::shared_ptr<engine::UrlRequest> request = std::exchange(inventory_, nullptr);
  if (request->isError()) {
    Fail(kServerUnreachable, "the ad server did not answer: " + request->error());
    return;
  }
  std::string why;
  const std::optional<AdInventory> inventory = ParseAdInventory(request->text(), why);
  if (!inventory) {
    Fail(kBadInventory, "the ad server's inventory is unreadable: " + why);
    return;
  }
  for (const std::string& skipped : inventory->skipped) engine::Log::Warning("Ad inventory: ", skipped, " (left out)");
  const std::vector<const AdCreative*> choices = inventory->OfKind(kind_);
  if (choices.empty()) {
    Fail(kNoFill, engine::Concat("the ad server has no ", KindName(kind_), " ad"));
    return;
  }
  // Tested after the server's answer, so an unreachable server or a missing kind is reported even
  // when the draw said no fill.
  if (!filled_) {
    Fail(kNoFill, "no ad to show right now");
    return;
  }
  // The list is not empty here, so the remainder is defined: draw 7 among 3 choices takes index 1.
  // The creative is copied because the inventory ends with this function.
  ad_.creative = *choices[draw_ % choices.size()];
  ad_.picture = CacheDir() / CacheName(ad_.creative.picture);
  picture_ = engine::UrlRequest::Get(UrlOf(serverUrl_, ad_.creative.picture),
                                     {.maxBytes = kMaxPictureBytes, .stallSeconds = kStallSeconds});
  if (kind_ == CreativeKind::Rewarded && ad_.creative.audio) {
    audio_ = engine::MpegAudioRequest::Get(UrlOf(serverUrl_, ad_.creative.audio->file),
                                           {.maxBytes = kMaxAudioBytes, .stallSeconds = kStallSeconds});
  }
}

void AdLoad::OnPicture() {
  const std::shared_ptr<engine::UrlRequest> request = std::exchange(picture_, nullptr);
  if (request->isError() || request->body().empty()) {
    Fail(kMissingAsset, "the ad's picture did not load: " + (request->isError() ? request->error() : "it is empty"));
    return;
  }
  // Kept on a thread of its own: writing and syncing the file would hold up a frame. A
  // headless run waits for it at the next frame's start, as for a decode.
  writing_ = std::async(std::launch::async, [body = request->TakeBody(), path = ad_.picture, dir = CacheDir(),
                                             ticket = engine::BackgroundWork::Begin()]() mutable {
    // The error is dropped because a folder that could not be made shows up as a failed write
    // below.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    engine::FileResult written = engine::WriteFileAtomic(path, body);
    ticket.Done();
    return written;
  });
}

void AdLoad::OnPictureKept() {
  // Taking the result also makes the future invalid, which Poll reads as no write pending.
  const engine::FileResult written = writing_.get();
  if (!written) Fail(kMissingAsset, "the ad's picture could not be kept: " + written.error);
}

void AdLoad::OnAudio() {
  const std::shared_ptr<engine::MpegAudioRequest> request = std::exchange(audio_, nullptr);
  ad_.clip = request->clip();
  if (!ad_.clip) Fail(kMissingAsset, "the ad's sound did not load: " + request->error());
}

}  // namespace platform::ads
