#pragma once
// Decodes MPEG audio (MP3) held in memory into a 16-bit PCM clip with libmpg123. Gapless:
// the encoder's delay and padding (from the LAME header) are cut, so the clip's sample 0 is
// the song's time 0 and its length is the song's. Any thread; one call decodes one file.
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct Mp3DecodeResult {
  std::shared_ptr<AudioClip> clip;  // null on failure
  std::string error;                // why, when clip is null
};

class Mp3Decoder {
 public:
  // Fails (with a reason, never an exception) for data that holds no MPEG audio, a format
  // change in the middle of the stream, a decoder error, or a stop request.
  [[nodiscard]] static Mp3DecodeResult Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::stop_token stop = {});
};

}  // namespace engine
