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
  double loudnessLufs = 0;
  double peakDbfs = 0;
  double worstOffsetMs = 0;
  double matchedShare = 0;  // notes with a clear onset in the audio
};

void to_json(nlohmann::json& j, const SongBuildResult& r);
void from_json(const nlohmann::json& j, SongBuildResult& r);

}  // namespace songs
