#pragma once
// The built-in song catalogue, generated at build time from the song descriptions in songs/
// (one JSON file per song; adding a song is adding a file). Row i of every array is song i.
#include <array>
#include <string>
#include <string_view>

namespace songs_catalogue {

inline constexpr int kSongCount = 46;

// File stem of each song: its content file is "<stem>.bin", its cached audio "<stem>.mp3".
extern const std::array<std::string_view, kSongCount> kSongFileList;
// Display name: title and artist joined by '_' (no '_' when the song has no artist).
extern const std::array<std::string_view, kSongCount> kSongNameList;
// Name of the song's audio file on the content server, without ".mp3" (the stem for all
// but three songs).
extern const std::array<std::string_view, kSongCount> kSongServerFileList;
// Built-in lock of each song: 0 free, -1 rewarded video, 1..1000 stars, more than 1000
// seconds after the player record was created.
extern const std::array<int, kSongCount> kSongLockBy;
// Style and tempo, for the song list's details and analytics.
extern const std::array<std::string_view, kSongCount> kSongStyle;
extern const std::array<int, kSongCount> kSongBpm;

// The song's audio address on the content server: base, "/hoopwave/", server file name, ".mp3".
[[nodiscard]] inline std::string LinkSong(std::string_view contentBaseUrl, int index) {
  std::string url(contentBaseUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/hoopwave/";
  url += kSongServerFileList[static_cast<size_t>(index)];
  url += ".mp3";
  return url;
}

}  // namespace songs_catalogue
