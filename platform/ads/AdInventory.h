#pragma once
// The ad server's inventory: <server>/ads/inventory.json, a JSON object
//
//   {"creatives": [
//     {"id": "song-07", "kind": "interstitial", "title": "Night Drive", "text": "by The Band",
//      "picture": "ads/pictures/song-07.svg"},
//     {"id": "song-07-video", "kind": "rewarded", "title": ..., "text": ..., "picture": ...,
//      "audio": {"file": "hoopwave/NightDrive.mp3", "start": 30, "length": 15}, "duration": 15}]}
//
// kind is "interstitial", "rewarded" or "banner". Files are paths relative to the server's
// base address, without "..", and pictures are SVG or PNG. duration is how long a rewarded
// video runs before its reward (default: the audio's length, else 15 s). A creative that
// breaks these rules is left out with a reason; a text that is no such object is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ads {

enum class CreativeKind { Interstitial, Rewarded, Banner };

struct AdAudio {
  std::string file;
  double start = 0;
  double length = 0;
};

struct AdCreative {
  std::string id;
  CreativeKind kind = CreativeKind::Interstitial;
  std::string title;
  std::string text;
  std::string picture;
  std::optional<AdAudio> audio;
  double duration = 15;
};

struct AdInventory {
  std::vector<AdCreative> creatives;
  // Why creatives were left out, one line each.
  std::vector<std::string> skipped;

  [[nodiscard]] std::vector<const AdCreative*> OfKind(CreativeKind kind) const;
};

// Limits that keep a hostile or broken inventory small.
inline constexpr size_t kMaxCreatives = 1000;
inline constexpr size_t kMaxTextLength = 500;
inline constexpr double kMaxAdSeconds = 120;

// The inventory in `text`; empty with `error` set when it is not an inventory at all.
[[nodiscard]] std::optional<AdInventory> ParseAdInventory(std::string_view text, std::string& error);
// Whether `path` is a relative server path this network fetches ("ads/pictures/a.svg").
[[nodiscard]] bool IsServerPath(std::string_view path);
[[nodiscard]] const char* KindName(CreativeKind kind);

}  // namespace platform::ads
