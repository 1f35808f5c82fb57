#pragma once
// One song's committed description (songs/<stem>.json): what the composer needs to write it
// and what the catalogue shows. Parse reports a readable error instead of throwing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/songs/MusicKey.h"

namespace songs {

struct SongDescription {
  int index = 0;           // position in the catalogue
  std::string stem;        // content file and cache name
  std::string serverName;  // audio file name on the content server (usually the stem)
  std::string title;
  std::string artist;      // may be empty
  int lockBy = 0;          // built-in lock of the song
  std::string style;
  int bpm = 120;
  MusicKey key;
  double lengthSeconds = 100;
  uint64_t seed = 1;
  // Optional hand-set parts: section order ("intro", "verse", "prechorus", "chorus",
  // "bridge", "breakdown", "solo", "outro" with bar counts) and instrument choices that
  // override the ones the seed would draw from the style.
  std::vector<std::pair<std::string, int>> form;
  std::optional<int> leadProgram;
  std::optional<int> chordProgram;
  std::optional<int> bassProgram;
  std::string sourceText;  // the file's bytes, for the rebuild fingerprint
};

struct ParseResult {
  std::optional<SongDescription> song;
  std::string error;
};

[[nodiscard]] ParseResult ParseSongDescription(const std::string& text);
[[nodiscard]] ParseResult LoadSongDescription(const std::filesystem::path& file);

// Every songs/*.json in catalogue order; checks that the indexes run 0..n-1 and that stems
// and server names are unique. On error `error` names the file.
struct SongSet {
  std::vector<SongDescription> songs;
  std::string error;
};
[[nodiscard]] SongSet LoadSongSet(const std::filesystem::path& folder);

}  // namespace songs
