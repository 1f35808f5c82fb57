#pragma once
// Builds one song from its description: compose, chart, check the chart's rules, encrypt
// the chart, render, normalise, encode, decode again and check that chart and audio agree.
// Outputs stay in memory; the builder writes them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/songs/SongBuildResult.h"
#include "tools/songs/SongDescription.h"

namespace songs {

// Encrypts a chart MIDI file into a content file; empty with `error` set on failure.
using ContentEncryptor = std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>, std::string* error)>;
// The game's own: the content password and salt the game is built with.
[[nodiscard]] ContentEncryptor GameContentEncryptor();

struct PipelineSettings {
  std::filesystem::path soundfont;
  ContentEncryptor encrypt = GameContentEncryptor();
  double targetLufs = -14.0;
  double ceilingDbfs = -1.0;
  int mp3Quality = 4;
  double alignmentLimitMs = 5.0;
  double tailSeconds = 2.5;
};

struct SongOutputs {
  std::vector<uint8_t> content;  // <stem>.bin
  std::vector<uint8_t> mp3;
  SongBuildResult result;
};

class SongPipeline {
 public:
  // False with `error` set (saying which step failed) when the song cannot be built.
  static bool Build(const SongDescription& song, const PipelineSettings& settings, SongOutputs& out, std::string& error);
};

}  // namespace songs
