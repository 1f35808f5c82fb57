#pragma once
// Decodes a player's audio file held in memory into 44.1 kHz stereo float frames, the rate
// the game plays songs at: MP3 through the engine's decoder (the one the game plays with),
// WAV, FLAC and Ogg Vorbis through libsndfile; other rates are resampled with libsamplerate,
// mono is doubled and more channels are folded down to two. A file cut short (fewer frames
// than its header claims) is refused rather than imported with its end missing.
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>

#include "tools/import/MusicFileKind.h"
#include "tools/songs/AudioRenderer.h"

namespace song_import {

struct DecodedAudio {
  songs::StereoBuffer audio;  // at songs::kSampleRate; empty on failure
  int sourceRate = 0;
  int sourceChannels = 0;
  bool truncated = false;  // the file ends before its header says it should
  std::string error;       // why there is no audio
};

class AudioFileDecoder {
 public:
  [[nodiscard]] static DecodedAudio Decode(std::span<const std::uint8_t> bytes, MusicFileKind kind,
                                           std::stop_token stop = {});
  // Interleaved frames of any rate and channel count into 44.1 kHz stereo; false with `error`.
  static bool ToStereo44k(std::span<const float> interleaved, int channels, int rate, songs::StereoBuffer& out,
                          std::string& error);
};

}  // namespace song_import
