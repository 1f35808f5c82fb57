#pragma once
// Builds one song from its description: compose, render its stems, mix and master them,
// encode and decode (again, quieter, while the decoded file peaks over the limit), chart what
// the player hears, check the chart's rules, encrypt the chart, and check that chart and
// decoded audio agree and that the mix holds up. Outputs stay in memory; the builder writes
// them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/songs/Arrangement.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Charter.h"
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
  double limiterCeilingDbtp = -2.0;  // the master's limiter
  double maxTruePeakDbtp = -1.0;     // of the encoded file, decoded
  int mp3Quality = 4;
  double tailSeconds = 2.5;
  // A candidate is charted when an onset lies this close and its band rises this much.
  double chartOnsetMs = 5.0;
  double minBandRiseDb = 4.0;
  // The mix: each stem within this of its style's level, and what one speaker must keep.
  double stemToleranceLu = 2.0;
  double maxMonoLossDb = 3.0;
  double minCorrelation = 0.2;
  double maxIntroDropLu = 8.0;
};

struct SongOutputs {
  std::vector<uint8_t> content;  // <stem>.bin
  std::vector<uint8_t> mp3;
  std::vector<uint8_t> arrangementMidi;  // every part, as composed, for a MIDI editor
  SongBuildResult result;
};

class SongPipeline {
 public:
  // The chart of a song from what the player hears: a candidate is charted only where the
  // master has a clear onset close to it and its sound rises in its pitch band there, and
  // where the decoded file (when given) still shows the onset. False with `error` set when the
  // master's onsets sit off the arrangement's timeline.
  static bool ChartHeard(const Arrangement& song, const StereoBuffer& master, const StereoBuffer* decoded,
                         const PipelineSettings& settings, const ChartSettings& chartSettings, Chart& chart, std::string& error);
  // False with `error` set (saying which step failed) when the song cannot be built.
  static bool Build(const SongDescription& song, const PipelineSettings& settings, SongOutputs& out, std::string& error);
};

}  // namespace songs
