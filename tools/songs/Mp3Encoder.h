#pragma once
// Encodes stereo float audio to MP3 with libmp3lame in memory: VBR, with the encoder's
// information frame rewritten at the end, so decoders that read it (mpg123 does) drop the
// encoder delay and padding and sample 0 of the file is sample 0 of the render.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/AudioRenderer.h"

namespace songs {

class Mp3Encoder {
 public:
  // quality: LAME's VBR quality, 0 (best) .. 9.
  static bool Encode(const StereoBuffer& audio, int quality, std::vector<uint8_t>& out, std::string& error);
};

}  // namespace songs
