#include "tools/songs/SongBuildResult.h"

namespace songs {

void to_json(nlohmann::json& j, const SongBuildResult& r) {
  j = nlohmann::json{{"stem", r.stem}, {"style", r.style}, {"bpm", r.bpm}, {"length", r.lengthSeconds},
                     {"notes", r.notes}, {"smallestEasyGap", r.smallestEasyGap},
                     {"easyNotesPerSecond", r.easyNotesPerSecond}, {"loudness", r.loudnessLufs},
                     {"peak", r.peakDbfs}, {"worstOffsetMs", r.worstOffsetMs}, {"matchedShare", r.matchedShare}};
}

void from_json(const nlohmann::json& j, SongBuildResult& r) {
  j.at("stem").get_to(r.stem);
  j.at("style").get_to(r.style);
  j.at("bpm").get_to(r.bpm);
  j.at("length").get_to(r.lengthSeconds);
  j.at("notes").get_to(r.notes);
  j.at("smallestEasyGap").get_to(r.smallestEasyGap);
  j.at("easyNotesPerSecond").get_to(r.easyNotesPerSecond);
  j.at("loudness").get_to(r.loudnessLufs);
  j.at("peak").get_to(r.peakDbfs);
  j.at("worstOffsetMs").get_to(r.worstOffsetMs);
  j.at("matchedShare").get_to(r.matchedShare);
}

}  // namespace songs
