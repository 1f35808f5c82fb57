#pragma once
// One load of an ad from the ad server: the inventory, then one creative of the kind asked
// for, then its picture (written on a thread of its own to the data folder's "ad-cache", where
// the overlay draws it from) and, for a video with audio, its clip (decoded on a worker). Poll it once per frame
// on the main thread until Done(); then either Ad() or Error() holds the outcome. It fails
// when the device is offline, when the server is down, answers an error or garbage, or has
// no creative of that kind.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MpegAudioRequest.h"
#include "engine/net/UrlRequest.h"
#include "engine/storage/DataFiles.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdSdk.h"

namespace platform::ads {

struct LoadedAd {
  AdCreative creative;
  std::filesystem::path picture;             // absolute path of the cached picture
  std::shared_ptr<engine::AudioClip> clip;   // the video's sound, when it has one
};

// Error codes of a failed load (the descriptions say more).
enum AdErrorCode : int {
  kNoFill = 509,
  kServerUnreachable = 520,
  kBadInventory = 521,
  kMissingAsset = 522,
  kNotInitialised = 508,
  kNoAdLoaded = 524,
  kShowFailed = 525,
};

class AdLoad {
 public:
  // `draw` picks the creative among those of the kind; `filled` false makes the load answer
  // "no fill" once the inventory is in (the network decides fill, the server what exists).
  AdLoad(std::string serverUrl, CreativeKind kind, std::uint32_t draw, bool filled);

  // Moves the load on; true once it is done.
  bool Poll();
  [[nodiscard]] bool Done() const { return done_; }
  [[nodiscard]] bool Failed() const { return done_ && error_.code != 0; }
  [[nodiscard]] const AdError& Error() const { return error_; }
  [[nodiscard]] const LoadedAd& Ad() const { return ad_; }

  // The folder pictures are cached in.
  [[nodiscard]] static std::filesystem::path CacheDir();
  // "<server>/<path>" with exactly one slash between.
  [[nodiscard]] static std::string UrlOf(const std::string& serverUrl, const std::string& path);

 private:
  void Fail(int code, std::string description);
  void OnInventory();
  void OnPicture();
  void OnPictureKept();
  void OnAudio();

  std::string serverUrl_;
  CreativeKind kind_;
  std::uint32_t draw_;
  bool filled_;
  std::shared_ptr<engine::UrlRequest> inventory_;
  std::shared_ptr<engine::UrlRequest> picture_;
  std::future<engine::FileResult> writing_;  // the picture being written to the cache
  std::shared_ptr<engine::MpegAudioRequest> audio_;
  LoadedAd ad_;
  AdError error_;
  bool done_ = false;
  bool offline_ = false;
};

}  // namespace platform::ads
