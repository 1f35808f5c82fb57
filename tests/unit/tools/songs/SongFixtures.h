#pragma once
// Small song descriptions for the song builder's tests: short, so rendering them is quick.
#include <string>

#include "tools/songs/SongDescription.h"

namespace songs_test {

inline std::string ShortSongJson(const std::string& stem, const std::string& style = "pop", int index = 0, int seed = 11) {
  return "{\"index\": " + std::to_string(index) + ", \"stem\": \"" + stem + "\", \"title\": \"Test Song\", \"artist\": \"Tester\", " +
         "\"lockBy\": 0, \"style\": \"" + style + "\", \"bpm\": 120, \"key\": \"C major\", \"length\": 30, \"seed\": " +
         std::to_string(seed) + ", \"form\": [[\"intro\", 2], [\"verse\", 4], [\"chorus\", 4], [\"outro\", 2]]}";
}

inline songs::SongDescription ShortSong(const std::string& style = "pop", int seed = 11) {
  return *songs::ParseSongDescription(ShortSongJson("short_song", style, 0, seed)).song;
}

}  // namespace songs_test
