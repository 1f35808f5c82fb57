#pragma once
// The calibration's click track: a looping one-beat clip (MetronomeClick) on the sound
// manager's second music channel, which the game leaves free, played at full volume whatever
// the music switch says (a silent calibration would be no use). Menu music on channel 0 is
// paused meanwhile and goes on afterwards. Time() is the heard time since the first click,
// counted across the loops; without a sound manager (a preview) it runs on real time.
#include <memory>

#include "engine/audio/AudioClip.h"

class Metronome {
 public:
  static constexpr int kChannel = 1;

  explicit Metronome(double beatSeconds);

  void Start();
  void Stop();
  [[nodiscard]] bool Running() const { return running_; }
  [[nodiscard]] double Time() const;
  [[nodiscard]] double BeatSeconds() const { return beat_; }

 private:
  double beat_;
  std::shared_ptr<engine::AudioClip> clip_;
  bool running_ = false;
  bool pausedMusic_ = false;
  bool onChannel_ = false;
  double startedAt_ = 0;  // unscaled time, for the fallback clock
};
