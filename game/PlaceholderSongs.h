#pragma once
// Interim catalogue rows (display name, file stem, audio file name on the content server)
// until the generated catalogue of the 46 songs is part of the build.
#include <span>
#include <string_view>

struct SongRow {
  std::string_view name;       // "Title_Artist"; a row may have no artist part
  std::string_view file;       // file stem of the content and cached audio
  std::string_view audioFile;  // name of the MP3 on the content server, without ".mp3"
};

class PlaceholderSongs {
 public:
  [[nodiscard]] static std::span<const SongRow> Rows();
};
