/*
 * Turns the song set into house ads: one picture per song plus one inventory listing the ads, both
 * placed below the server folder. RunAds parses the options, loads the songs, writes the pictures
 * and then the inventory, so a picture that cannot be written stops the run before the inventory
 * is touched. Errors come back as strings and are printed to `err` with exit status 1, while wrong
 * options give 2.
 */
#include "tools/adserver/AdServerBuilder.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/storage/DataFiles.h"
#include "tools/adserver/AdPicture.h"

namespace adserver {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHelp =
    "usage: netswish-content ads [--songs DIR] [--server DIR]\n"
    "Writes the local ad server into the content-server folder: ads/inventory.json (house ads\n"
    "for every song: an interstitial, a rewarded video with 15 s of the song, and a banner for\n"
    "every fifth song) and ads/pictures/<stem>.svg. Files are rewritten only when they change.\n";

// Relative to the server folder: RunAds joins it to the folder to write the file and InventoryJson
// stores it as it is, so the two stay in step.
std::string PicturePath(const songs::SongDescription& song) { return "ads/pictures/" + song.stem + ".svg"; }

std::string Byline(const songs::SongDescription& song) {
  return song.artist.empty() ? std::string("A Net Swish song: catch every beat") : "by " + song.artist;
}

// 0: unchanged, 1: written, -1: failed (with `error`).
int WriteIfChanged(const fs::path& path, const std::string& text, std::string& error) {
  // A file that cannot be read, such as one that does not exist yet, counts as changed and goes on
  // to the write.
  const engine::FileText current = engine::ReadFileText(path);
  if (current && current.text == text) return 0;
  // A failure to make the folder is not reported here; the result of the write below decides.
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  const engine::FileResult written = engine::WriteFileAtomic(path, text);
  if (!written) {
    error = written.error;
    return -1;
  }
  return 1;
}

}  // namespace

// The extra second keeps the preview clear of the song's end. A 180 s song starts at min(60, 164)
// = 60, a 21 s song at min(7, 5) = 5, and one of 16 s or less at 0.
double PreviewStart(double lengthSeconds) {
  const double latest = std::max(0.0, lengthSeconds - kPreviewSeconds - 1);
  return std::min(std::floor(lengthSeconds / 3), latest);
}

std::string InventoryJson(const std::vector<songs::SongDescription>& songs) {
  // The ordered type keeps keys in insertion order, so the same songs give the same text for
  // WriteIfChanged to compare.
  nlohmann::ordered_json creatives = nlohmann::ordered_json::array();
  for (const songs::SongDescription& song : songs) {
    creatives.push_back({{"id", "song-" + song.stem},
                         {"kind", "interstitial"},
                         {"title", song.title},
                         {"text", Byline(song)},
                         {"picture", PicturePath(song)}});
    creatives.push_back({{"id", "song-" + song.stem + "-video"},
                         {"kind", "rewarded"},
                         {"title", song.title},
                         {"text", Byline(song)},
                         {"picture", PicturePath(song)},
                         {"audio",
                          {{"file", "hoopwave/" + song.serverName + ".mp3"},
                           {"start", PreviewStart(song.lengthSeconds)},
                           {"length", kPreviewSeconds}}},
                         {"duration", kPreviewSeconds}});
    // Goes by the song's own index, not its place in the list: 0, 5 and 10 get a banner.
    if (song.index % 5 == 0) {
      creatives.push_back({{"id", "song-" + song.stem + "-banner"},
                           {"kind", "banner"},
                           {"title", song.title},
                           {"text", Byline(song)},
                           {"picture", PicturePath(song)}});
    }
  }
  nlohmann::ordered_json inventory{{"creatives", creatives}};
  return inventory.dump(2) + "\n";
}

int RunAds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  fs::path songsDir = "songs";
  fs::path server = "content-server";
  // Starts at 1 because args[0] is the command's name.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    // An option given last, without its value, fails the size test and falls through to the usage
    // error.
    if ((a == "--songs" || a == "--server") && i + 1 < args.size()) {
      (a == "--songs" ? songsDir : server) = args[++i];
      continue;
    }
    err << "netswish-content ads: unknown or incomplete option '" << a << "'\n" << kHelp;
    return 2;
  }
  const songs::SongSet set = songs::LoadSongSet(songsDir);
  if (!set.error.empty()) {
    err << "netswish-content ads: " << set.error << "\n";
    return 1;
  }
  std::string error;
  int written = 0;
  for (const songs::SongDescription& song : set.songs) {
    const int result = WriteIfChanged(server / PicturePath(song),
                                      AdPictureSvg({.seed = song.seed, .bpm = song.bpm, .title = song.title}), error);
    if (result < 0) {
      err << "netswish-content ads: " << error << "\n";
      return 1;
    }
    written += result;
  }
  const int result = WriteIfChanged(server / "ads" / "inventory.json", InventoryJson(set.songs), error);
  if (result < 0) {
    err << "netswish-content ads: " << error << "\n";
    return 1;
  }
  written += result;
  out << "netswish-content ads: " << set.songs.size() << " songs' ads, " << written << " files written\n";
  return 0;
}

}  // namespace adserver
