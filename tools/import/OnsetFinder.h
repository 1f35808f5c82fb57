#pragma once
// The musical onsets and the tempo of a song's audio, found with aubio: onsets by the
// spectral-flux detector (with its own peak picking and a 40 ms least gap), each with how
// strongly it stood out; the beat by aubio's beat tracker, as beat times and one tempo.
#include <functional>
#include <stop_token>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace song_import {

struct FoundOnset {
  double seconds = 0;
  double strength = 0;  // the detection function's value at the onset, relative to the song's median
  double brightness = 0.5;  // 0 dull .. 1 bright: where the sound's energy sits in the spectrum
};

struct OnsetFindings {
  std::vector<FoundOnset> onsets;  // in time order
  std::vector<double> beats;       // seconds, in time order
  double bpm = 0;                  // 0 when no beat was found
  bool cancelled = false;
};

class OnsetFinder {
 public:
  // `progress` hears the share done (0..1) now and then, on the calling thread. A stop
  // request ends the search early with `cancelled` set.
  [[nodiscard]] static OnsetFindings Find(const songs::StereoBuffer& audio,
                                          const std::function<void(double)>& progress = {}, std::stop_token stop = {});
};

}  // namespace song_import
