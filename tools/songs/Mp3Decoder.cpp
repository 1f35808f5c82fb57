/*
 * Passes the data to the engine's decoder, accepts only stereo at kSampleRate, and splits the
 * interleaved samples into left and right.
 */
#include "tools/songs/Mp3Decoder.h"

#include "engine/audio/Mp3Decoder.h"

namespace songs {

bool Mp3Decoder::Decode(const std::vector<uint8_t>& mp3, StereoBuffer& out, std::string& error) {
  engine::Mp3FloatResult decoded = engine::Mp3Decoder::DecodeFloat(mp3, "encoded song");
  if (decoded.samples.empty()) {
    error = decoded.error;
    return false;
  }
  if (decoded.channels != 2 || decoded.rate != kSampleRate) {
    error = "the MP3 is not stereo at the render's rate";
    return false;
  }
  const size_t frames = decoded.samples.size() / 2;
  // Both refusals return before this point, so they leave the caller's buffer as it was.
  out.left.resize(frames);
  out.right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    out.left[i] = decoded.samples[2 * i];
    out.right[i] = decoded.samples[2 * i + 1];
  }
  return true;
}

}  // namespace songs
