#pragma once
// Charts a song we did not compose from its audio alone: aubio's onsets, each moved onto the
// attack the builder's onset map finds within 25 ms (the same map the alignment check
// reads, at 1 ms), become the charter's candidates, weighted by how strongly they stand out
// and whether they fall on a tracked beat, with a lane from how bright the sound is. The
// song's tempo (aubio's beat tracker) gives the chart's timeline and its four-bar sections,
// whose loudness sets the density; then the very charter of our songs picks each band.
#include <string>
#include <vector>

#include "tools/import/ChartCheck.h"
#include "tools/import/OnsetFinder.h"
#include "tools/songs/Charter.h"

namespace song_import {

struct AudioChart {
  songs::Arrangement timeline;  // tempo, bars and sections; no parts
  songs::Chart chart;
  ChartCheckResult check;
  size_t candidates = 0;
};

class AudioCharter {
 public:
  // Fewer usable onsets than this and there is nothing to play.
  static constexpr size_t kMinOnsets = 8;
  // How far an aubio onset may lie from the attack it is moved onto.
  static constexpr double kSnapMs = 25;
  // No ball lands in the audio's last moment: the game wants the music to run on half a
  // second past the last note, and a ball that lands as the music stops is no fun.
  static constexpr double kEndRoomSeconds = 1.0;

  // False with `error` when the audio has too few onsets or its chart fails the checks.
  static bool Make(const songs::StereoBuffer& audio, const OnsetFindings& findings, AudioChart& out, std::string& error);
  // The candidates for `findings` on `timeline`'s tempo, snapped onto `heard`'s attacks.
  [[nodiscard]] static std::vector<songs::ChartCandidate> Candidates(const OnsetFindings& findings,
                                                                     const songs::OnsetMap& heard,
                                                                     const songs::Arrangement& timeline);
};

}  // namespace song_import
