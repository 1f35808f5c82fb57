/*
 * Converts a song's build figures to and from JSON; the two functions mirror each other key by
 * key, so a key changed in one must change in the other.
 */
#include "tools/songs/SongBuildResult.h"

namespace songs {

// Several keys are shorter than their fields, such as "length" for lengthSeconds and "loudness"
// for loudnessLufs, and stamps already on disk use these spellings.
void to_json(nlohmann::json& j, const SongBuildResult& r) {
  j = nlohmann::json{{"stem", r.stem}, {"style", r.style}, {"bpm", r.bpm}, {"length", r.lengthSeconds},
                     {"notes", r.notes}, {"smallestEasyGap", r.smallestEasyGap},
                     {"easyNotesPerSecond", r.easyNotesPerSecond}, {"firstNote", r.firstNoteSeconds},
                     {"longestEasyGap", r.longestEasyGap}, {"loudness", r.loudnessLufs},
                     {"truePeak", r.truePeakDbtp}, {"correlation", r.correlation}, {"monoLoss", r.monoLossDb},
                     {"introDrop", r.introDropLu}, {"introLift", r.introLiftDb}, {"stemLevels", r.stemLevelsLu},
                     {"worstOffsetMs", r.worstOffsetMs}, {"medianOffsetMs", r.medianOffsetMs},
                     {"easyOnsetShare", r.easyOnsetShare}, {"onsetShare", r.onsetShare}};
}

// Every key is required: at() throws when one is absent and get_to when its type does not fit. A
// field added here therefore makes older stamps unreadable, which the build answers by rebuilding
// the song.
void from_json(const nlohmann::json& j, SongBuildResult& r) {
  j.at("stem").get_to(r.stem);
  j.at("style").get_to(r.style);
  j.at("bpm").get_to(r.bpm);
  j.at("length").get_to(r.lengthSeconds);
  j.at("notes").get_to(r.notes);
  j.at("smallestEasyGap").get_to(r.smallestEasyGap);
  j.at("easyNotesPerSecond").get_to(r.easyNotesPerSecond);
  j.at("firstNote").get_to(r.firstNoteSeconds);
  j.at("longestEasyGap").get_to(r.longestEasyGap);
  j.at("loudness").get_to(r.loudnessLufs);
  j.at("truePeak").get_to(r.truePeakDbtp);
  j.at("correlation").get_to(r.correlation);
  j.at("monoLoss").get_to(r.monoLossDb);
  j.at("introDrop").get_to(r.introDropLu);
  j.at("introLift").get_to(r.introLiftDb);
  j.at("stemLevels").get_to(r.stemLevelsLu);
  j.at("worstOffsetMs").get_to(r.worstOffsetMs);
  j.at("medianOffsetMs").get_to(r.medianOffsetMs);
  j.at("easyOnsetShare").get_to(r.easyOnsetShare);
  j.at("onsetShare").get_to(r.onsetShare);
}

}  // namespace songs
