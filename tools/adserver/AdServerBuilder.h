#pragma once
// `ads`, the ad-server command of netswish-content: writes the local ad server's inventory
// and pictures into the content-server folder, house ads for the game's own songs.
//
//   ads [--songs DIR] [--server DIR]
//     <server>/ads/inventory.json: for every song an interstitial and a rewarded video with
//     its title and artist, and a banner for every fifth song; the video plays 15 s of the
//     song's audio on the server (hoopwave/<server name>.mp3), from a third of the way in.
//     <server>/ads/pictures/<stem>.svg: the ad's own picture (AdPicture).
//     Files are written only when they change. The result is the exit status (0 done,
//     1 failed, 2 wrong usage).
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/songs/SongDescription.h"

namespace adserver {

inline constexpr double kPreviewSeconds = 15;

// The inventory text for `songs` (pictures at ads/pictures/<stem>.svg).
[[nodiscard]] std::string InventoryJson(const std::vector<songs::SongDescription>& songs);
// Where a song's preview starts: a third of the way in, ending before the song does.
[[nodiscard]] double PreviewStart(double lengthSeconds);

int RunAds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace adserver
