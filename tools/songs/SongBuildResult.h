#pragma once
// What building one song produced: the figures the stats table shows, kept in the song's
// build stamp so an unchanged song reports them without being rebuilt.
#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace songs {

struct SongBuildResult {
  std::string stem;
  std::string style;
  int bpm = 0;
  double lengthSeconds = 0;
  std::array<int, 5> notes{};
  double smallestEasyGap = 0;
  double easyNotesPerSecond = 0;
  double firstNoteSeconds = 0;   // Easy's first ball lands
  double longestEasyGap = 0;
  double loudnessLufs = 0;
  double truePeakDbtp = 0;       // of the encoded file, decoded
  double correlation = 0;        // left/right
  double monoLossDb = 0;         // loudness lost summed to mono
  double introDropLu = 0;        // loudest section minus the intro
  double introLiftDb = 0;        // what the mix rode the intro up by
  std::array<double, 5> stemLevelsLu{};  // drums, bass, chords, lead, counter against the mix (0: none)
  double worstOffsetMs = 0;      // chart note to its onset, every band
  double medianOffsetMs = 0;
  double easyOnsetShare = 0;     // Easy notes within 10 ms of an onset
  double onsetShare = 0;         // all chart notes within 10 ms of an onset
};

void to_json(nlohmann::json& j, const SongBuildResult& r);
void from_json(const nlohmann::json& j, SongBuildResult& r);

}  // namespace songs
