#pragma once
// The encoded song as the game hears it: decoded by the engine's MP3 decoder (gapless), as
// stereo float frames for the builder's checks.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace songs {

class Mp3Decoder {
 public:
  // False with `error` for data that does not decode, or that is not stereo at kSampleRate.
  static bool Decode(const std::vector<uint8_t>& mp3, StereoBuffer& out, std::string& error);
};

}  // namespace songs
