#pragma once
// An original picture for a house ad: an SVG made from the song's own values (its seed,
// tempo and title), so every song's ad looks its own and the same on every build. A court
// at night under a sky of the song's colours, a record of sound rings, a ball on its arc
// into a hoop, and a row of beat bars as tall as the song is fast. No text: the overlay
// writes the title and artist beside it.
#include <cstdint>
#include <string>

namespace adserver {

struct PictureSeed {
  std::uint64_t seed = 1;
  int bpm = 120;
  std::string title;
};

[[nodiscard]] std::string AdPictureSvg(const PictureSeed& song);

}  // namespace adserver
