#pragma once
// Signals for the audio tests: silence with clicks at known samples, a WAV reader for the
// headless mix, and an in-memory MP3 encoder (libmp3lame, gapless header written).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace audio_test {

// `frames` frames of silence with one full-scale click (a few samples wide) at `click`,
// on every channel.
std::vector<std::int16_t> Click(std::int64_t frames, std::int64_t click, int channels = 1);

// A quiet tone, so an encoder has something to code everywhere.
std::vector<std::int16_t> Tone(std::int64_t frames, int channels, int frequency, double hz);

// Index of the first frame whose first channel's magnitude exceeds `threshold`; -1 if none.
std::int64_t FirstAbove(const std::vector<std::int16_t>& pcm, int channels, int threshold);
// Index of the frame with the largest magnitude in the first channel.
std::int64_t Peak(const std::vector<std::int16_t>& pcm, int channels);

struct Wav {
  int channels = 0;
  int frequency = 0;
  std::vector<std::int16_t> samples;
};
// Reads a 16-bit PCM WAV file; channels 0 when it is not one.
Wav ReadWav(const std::filesystem::path& path);

// Encodes interleaved PCM as a VBR MP3 with a LAME header (so decoders cut the encoder's
// delay and padding).
std::vector<std::uint8_t> EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int frequency);

}  // namespace audio_test
