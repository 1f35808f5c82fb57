#pragma once
// The cue of something new for the player (a song unlocked, a ball bought): a short rising
// chime of three bell tones, made in code rather than shipped, like a synthesiser patch.
#include <memory>

#include "engine/audio/AudioClip.h"

class UnlockChime {
 public:
  static constexpr int kRate = 44100;
  // A fresh clip of the chime (about half a second, stereo).
  [[nodiscard]] static std::shared_ptr<engine::AudioClip> Make();
};
