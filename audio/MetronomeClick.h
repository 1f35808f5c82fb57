#pragma once
// The calibration's metronome sound, made in code: one beat of audio with a short woodblock
// click at its very start and silence after, at the songs' rate. Looped on a channel, it
// clicks once a beat on the audio clock itself, sample for sample.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace MetronomeClick {

inline constexpr int kRate = 44100;

// Null (logged) when `beatSeconds` is too short to hold the click.
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeBeat(double beatSeconds);

}  // namespace MetronomeClick
