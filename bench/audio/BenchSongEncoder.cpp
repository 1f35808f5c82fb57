/*
 * Synthesises interleaved stereo samples, encodes them in one LAME session and puts the finished
 * header over the stream's start.
 */
#include "bench/audio/BenchSongEncoder.h"

#include <lame.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

std::vector<std::uint8_t> EncodeBenchSong(int seconds) {
  constexpr int kRate = 44100;
  const int frames = seconds * kRate;
  std::vector<std::int16_t> pcm(static_cast<size_t>(frames) * 2);
  // The fixed seed repeats the same noise on each call, so runs compare like with like.
  std::mt19937 random(1337);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double beat = std::fmod(t, 0.5) < 0.05 ? noise(random) : 0;
    const double chord = std::sin(2 * std::numbers::pi * 220 * t) + std::sin(2 * std::numbers::pi * 277.2 * t) +
                         std::sin(2 * std::numbers::pi * 329.6 * t);
    // The peak is 6000 * 3 + 8000 = 26000, within 16 bits without a clamp. The noise has opposite
    // signs left and right, so the channels differ.
    pcm[static_cast<size_t>(2 * i)] = static_cast<std::int16_t>(6000 * chord + 8000 * beat);
    pcm[static_cast<size_t>(2 * i + 1)] = static_cast<std::int16_t>(6000 * chord - 8000 * beat);
  }
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 2);
  lame_set_in_samplerate(lame, kRate);
  lame_set_VBR(lame, vbr_default);
  lame_set_VBR_quality(lame, 4);
  lame_init_params(lame);
  // LAME's worst-case output size, counted in samples per channel.
  std::vector<std::uint8_t> out(static_cast<size_t>(1.25 * frames + 7200));
  int n = lame_encode_buffer_interleaved(lame, pcm.data(), frames, out.data(), static_cast<int>(out.size()));
  n += lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
  out.resize(static_cast<size_t>(n));
  std::vector<std::uint8_t> tag(8192);
  // The header holds totals known only after the flush, and must be read before the encoder
  // closes.
  if (const size_t t = lame_get_lametag_frame(lame, tag.data(), tag.size()); t > 0 && t <= out.size()) {
    std::copy_n(tag.begin(), t, out.begin());
  }
  lame_close(lame);
  return out;
}
