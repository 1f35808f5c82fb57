#pragma once
// The small description file of an imported song (`song.json` in its folder): a JSON object
//   {"format": 1, "id": "…", "title": "…", "artist": "…", "source": "song.wav",
//    "kind": "audio", "seconds": 201.4, "bpm": 124.0, "easyNotes": 210,
//    "added": 1718000000, "contentSha256": "…"}
// A description that is not such an object, of another format, or with a value out of its
// range (an id that is not 16 hex digits, an empty or overlong title, a negative length…)
// is refused with a reason; nothing in it names a path.
#include <optional>
#include <string>
#include <string_view>

#include "game/MySong.h"

class MySongDescription {
 public:
  static constexpr int kFormat = 1;
  static constexpr size_t kMaxText = 200;  // bytes of a title, artist or source name

  [[nodiscard]] static std::optional<MySong> Parse(std::string_view text, std::string& error);
  [[nodiscard]] static std::string Write(const MySong& song);
  [[nodiscard]] static bool IsId(std::string_view id);
  // `text` cut to kMaxText bytes on a character boundary, with control characters dropped.
  [[nodiscard]] static std::string CleanText(std::string_view text);
};
