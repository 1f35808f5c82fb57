/*
 * Builds one beat of mono 16-bit audio by summing two sine partials under an exponential decay and
 * leaving the remaining samples at zero.
 */
#include "audio/MetronomeClick.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Log.h"

namespace MetronomeClick {
namespace {

constexpr double kClickSeconds = 0.045;

}  // namespace

std::shared_ptr<engine::AudioClip> MakeBeat(double beatSeconds) {
  const auto frames = static_cast<long>(std::lround(beatSeconds * kRate));
  // The cast drops the fraction: 0.045 × 44100 is 1984.5, so the click takes 1984 frames and a
  // beat needs at least 1985.
  const auto clickFrames = static_cast<long>(kClickSeconds * kRate);
  if (frames <= clickFrames) {
    engine::Log::Error("A metronome beat of ", beatSeconds, " s cannot hold its click");
    return nullptr;
  }
  std::vector<std::int16_t> pcm(static_cast<size_t>(frames), 0);
  // Two partials that die away fast, the attack at sample 0: the beat is where it starts.
  for (long n = 0; n < clickFrames; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double envelope = std::exp(-t * 110.0);
    const double tone = 0.75 * std::sin(2 * std::numbers::pi * 1760.0 * t) + 0.25 * std::sin(2 * std::numbers::pi * 3520.0 * t);
    // The weights 0.75 and 0.25 add up to 1 and the envelope never exceeds 1, so samples stay
    // within ±26000 and fit 16 bits.
    pcm[static_cast<size_t>(n)] = static_cast<std::int16_t>(std::lround(tone * envelope * 26000.0));
  }
  return engine::AudioClip::FromPcm("metronome", std::move(pcm), 1, kRate);
}

}  // namespace MetronomeClick
