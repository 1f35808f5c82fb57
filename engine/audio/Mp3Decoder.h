#pragma once
// Decodes MPEG audio (MP3) held in memory with libmpg123: into a 16-bit PCM clip for playing,
// or into float samples for measuring (the song builder checks its encoded audio against the
// chart with the very decoding the game plays). Gapless: the encoder's delay and padding
// (from the LAME header) are cut, so sample 0 is the song's time 0 and the length is the
// song's. Any thread; one call decodes one file.
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct Mp3DecodeResult {
  std::shared_ptr<AudioClip> clip;  // null on failure
  std::string error;                // why, when clip is null
};

struct Mp3FloatResult {
  std::vector<float> samples;  // interleaved, -1 to 1; empty on failure
  int channels = 0;
  int rate = 0;
  // The length the stream claims before decoding (its LAME/Xing header, else an estimate
  // from the file's size); fewer decoded frames mean the file was cut short.
  std::int64_t claimedFrames = 0;
  std::string error;  // why, when there are no samples
};

class Mp3Decoder {
 public:
  // Fails (with a reason, never an exception) for data that holds no MPEG audio, a format
  // change in the middle of the stream, a decoder error, or a stop request.
  [[nodiscard]] static Mp3DecodeResult Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::stop_token stop = {});
  // A clip that plays the MP3 from `bytes` as it goes (AudioClip::FromMp3), kept small: the
  // stream is decoded here once, to learn its exact length and that it plays, and nothing of
  // it is kept but its seek index. Fails as Decode does.
  [[nodiscard]] static Mp3DecodeResult Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name,
                                            std::stop_token stop = {});
  // The same decoding to 32-bit float samples, at the stream's own rate and channels.
  [[nodiscard]] static Mp3FloatResult DecodeFloat(std::span<const std::uint8_t> bytes, std::string name,
                                                  std::stop_token stop = {});
};

}  // namespace engine
