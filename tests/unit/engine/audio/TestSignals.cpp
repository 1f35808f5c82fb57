/*
 * Builds the test signals, finds clicks in them, and converts between samples and files. Samples
 * are interleaved 16-bit values throughout: a frame is one value per channel, and positions are
 * counted in frames, not values. Click and Tone write the same value to every channel, while
 * FirstAbove and Peak read only the first one. ReadWav walks the chunks of a WAV file, and
 * EncodeMp3 drives LAME through a fixed order of setup, encode, flush, tag and close.
 */
#include "tests/unit/engine/audio/TestSignals.h"

#include <lame.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace audio_test {

std::vector<std::int16_t> Click(std::int64_t frames, std::int64_t click, int channels) {
  std::vector<std::int16_t> pcm(static_cast<size_t>(frames * channels), 0);
  // A short pulse: the peak at `click`, falling off after it, so lossy coding keeps its place.
  const std::int16_t shape[] = {30000, 20000, 10000};
  // The pulse is cut off at the end of the buffer: a click on the last frame writes only the
  // 30000.
  for (int i = 0; i < 3 && click + i < frames; ++i) {
    for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>((click + i) * channels + c)] = shape[i];
  }
  return pcm;
}

std::vector<std::int16_t> Tone(std::int64_t frames, int channels, int frequency, double hz) {
  std::vector<std::int16_t> pcm(static_cast<size_t>(frames * channels));
  for (std::int64_t i = 0; i < frames; ++i) {
    // The peak of 3000 is a tenth of the click's, so Peak finds a click laid over the tone.
    const auto v = static_cast<std::int16_t>(3000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / frequency));
    for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>(i * channels + c)] = v;
  }
  return pcm;
}

std::int64_t FirstAbove(const std::vector<std::int16_t>& pcm, int channels, int threshold) {
  // Stepping by the channel count visits only the first channel; in stereo, a hit at value 17168
  // is frame 8584.
  for (size_t i = 0; i < pcm.size(); i += static_cast<size_t>(channels)) {
    if (std::abs(pcm[i]) > threshold) return static_cast<std::int64_t>(i) / channels;
  }
  return -1;
}

std::int64_t Peak(const std::vector<std::int16_t>& pcm, int channels) {
  std::int64_t best = 0;
  // Starting below any magnitude makes the first frame the best so far, and the strict comparison
  // keeps the earliest of equal peaks. Silence and an empty buffer both give 0.
  int bestValue = -1;
  for (size_t i = 0; i < pcm.size(); i += static_cast<size_t>(channels)) {
    if (std::abs(pcm[i]) > bestValue) {
      bestValue = std::abs(pcm[i]);
      best = static_cast<std::int64_t>(i) / channels;
    }
  }
  return best;
}

namespace {

// Reads a little-endian number from its highest byte down: 44 AC 00 00 in hex becomes 0xAC44 =
// 44100. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the
// upper bits.
std::uint32_t U32(const std::vector<char>& b, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
std::uint16_t U16(const std::vector<char>& b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

Wav ReadWav(const std::filesystem::path& path) {
  Wav wav;
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 44 bytes is the smallest usual layout: a 12-byte RIFF header, a 24-byte format chunk and an
  // 8-byte data header. A file that could not be opened reads as empty and also ends here.
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return wav;
  size_t at = 12;
  int channels = 0;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = U32(b, at + 4);
    // Only format tag 1 (plain PCM) at 16 bits is accepted. Otherwise channels stays 0, and the
    // data chunk is passed over as if unknown.
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && U16(b, at + 8) == 1 && U16(b, at + 22) == 16) {
      channels = U16(b, at + 10);
      wav.frequency = static_cast<int>(U32(b, at + 12));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && channels > 0) {
      // The stated size is limited to the bytes really present, so a truncated file yields the
      // samples it has.
      const size_t bytes = std::min<size_t>(size, b.size() - at - 8);
      wav.samples.resize(bytes / 2);
      std::memcpy(wav.samples.data(), b.data() + at + 8, wav.samples.size() * 2);
      // Set only once data has been found, so a header without samples still reports 0 channels.
      wav.channels = channels;
      return wav;
    }
    at += 8 + size;
  }
  return wav;
}

std::vector<std::uint8_t> EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int frequency) {
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, channels);
  lame_set_in_samplerate(lame, frequency);
  lame_set_out_samplerate(lame, frequency);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(lame, vbr_default);
  lame_set_VBR_quality(lame, 4);
  lame_set_bWriteVbrTag(lame, 1);
  // Applies the settings above, so it has to follow them and precede the first encode call.
  lame_init_params(lame);

  const int frames = static_cast<int>(pcm.size()) / channels;
  // Room for the encoded audio and the flush together: 44100 frames give 55125 + 7200 + 16384 =
  // 78709 bytes.
  std::vector<std::uint8_t> out(static_cast<size_t>(1.25 * frames + 7200 + 16384));
  int written = 0;
  std::vector<std::int16_t> copy = pcm;  // lame takes non-const buffers
  if (channels == 1) {
    // Mono input is passed as both left and right, since this call takes two channel buffers.
    written = lame_encode_buffer(lame, copy.data(), copy.data(), frames, out.data(), static_cast<int>(out.size()));
  } else {
    written = lame_encode_buffer_interleaved(lame, copy.data(), frames, out.data(), static_cast<int>(out.size()));
  }
  // Writes out what the encoder still holds, right behind the earlier output. Without it the end
  // of the song would be missing.
  written += lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
  out.resize(static_cast<size_t>(written));
  // The first frame is a placeholder until the encoder knows the delay and padding.
  std::vector<std::uint8_t> tag(8192);
  // Must come after the flush, when the totals are final, and before lame_close frees the encoder.
  const size_t tagBytes = lame_get_lametag_frame(lame, tag.data(), tag.size());
  if (tagBytes > 0 && tagBytes <= out.size()) std::memcpy(out.data(), tag.data(), tagBytes);
  lame_close(lame);
  return out;
}

}  // namespace audio_test
