#pragma once
// Decodes an MP3 file in memory with libmpg123 (gapless) to stereo float frames.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace songs {

class Mp3Decoder {
 public:
  static bool Decode(const std::vector<uint8_t>& mp3, StereoBuffer& out, std::string& error);
};

}  // namespace songs
