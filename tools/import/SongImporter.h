#pragma once
// Turns a player's music file into a song the game can play: a chart encrypted as our
// songs' are and MP3 audio on the same timeline. Audio (MP3, WAV, FLAC, Ogg Vorbis) is
// decoded, its onsets and tempo found and charted (AudioCharter); an MP3 at 44.1 kHz is kept
// as it is, anything else is encoded once at the quality of our songs. A MIDI file is
// rendered with the song builder's FluidSynth set-up and soundfont, mixed and mastered as our
// songs are, and charted from its own notes where the render shows their onsets
// (SongPipeline::ChartHeard). Either way the chart passes the rules and the alignment check
// of our songs against the audio as decoded for play (ChartCheck).
//
// Runs on any thread; nothing here touches the disk. A failure says in one sentence what is
// wrong with the file ("… is only 12 s long; a song needs at least 30 s").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "tools/import/MusicFileKind.h"
#include "tools/songs/Charter.h"

namespace song_import {

struct ImportRequest {
  std::string fileName;  // shown in messages and kept in the description
  std::span<const std::uint8_t> bytes;
  std::string title;   // empty: the file's name without its extension
  std::string artist;  // may stay empty
  std::filesystem::path soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
};

struct ImportedSong {
  std::string title, artist, sourceName;
  std::string sourceSha256;  // of the file as given: the same file imports as the same song
  MusicFileKind kind = MusicFileKind::Unknown;
  std::vector<std::uint8_t> content;  // the encrypted chart
  std::vector<std::uint8_t> mp3;
  double seconds = 0;
  double bpm = 0;
  std::array<int, songs::kDifficultyCount> notes{};
  std::vector<std::string> quietStretches;  // gaps kept where the music is silent
};

struct ImportProgress {
  std::string stage;  // "Decoding", "Finding the beat", ...
  double share = 0;   // of the whole import, 0..1
};

class SongImporter {
 public:
  static constexpr double kMinSeconds = 30;
  using ProgressFn = std::function<void(const ImportProgress&)>;

  // False with `error` (a sentence naming the file) when the file cannot become a song.
  static bool Import(const ImportRequest& request, ImportedSong& out, std::string& error,
                     const ProgressFn& progress = {}, std::stop_token stop = {});
};

}  // namespace song_import
