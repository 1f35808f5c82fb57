#pragma once
// Music files made in the tests: clicks on a known beat under a pad (as WAV or MP3), a short
// MIDI song with known note times, and the files an import must refuse.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace import_test {

using Bytes = std::vector<std::uint8_t>;

// `seconds` of a soft chord that swells in and holds, with a short bright click on every beat
// of `bpm` from `firstBeat` on; `clicks` receives the click times.
songs::StereoBuffer ClicksUnderPad(double seconds, double bpm, double firstBeat, std::vector<double>* clicks);
// A steady tone: sound, but not one onset after its start.
songs::StereoBuffer SteadyTone(double seconds);
// 16-bit PCM WAV at `rate` (resampled by plain picking when it differs from 44.1 kHz).
Bytes Wav(const songs::StereoBuffer& audio, int rate = songs::kSampleRate);
Bytes Mp3(const songs::StereoBuffer& audio);
// A 40 s song of piano melody, bass and drums that changes tempo halfway; `onsets` gets the
// seconds of every note-on of the melody and of the kick and snare.
Bytes ShortMidi(std::vector<double>* onsets);
// A copy-protected MPEG-4 audio file's first boxes.
Bytes ProtectedMp4();

// The Easy notes of a content file, as the game generates them.
std::vector<double> EasyNoteTimes(const Bytes& content);
// The largest distance from any of `notes` to the nearest of `onsets`, in ms.
double WorstOffsetMs(const std::vector<double>& notes, const std::vector<double>& onsets);

}  // namespace import_test
