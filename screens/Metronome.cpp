/*
 * Runs the click loop on a sound manager channel and turns its position into a running time; Start
 * and Stop frame its use, and Time() gives 0 outside them.
 */
#include "screens/Metronome.h"

#include <algorithm>
#include <cmath>

#include "audio/MetronomeClick.h"
#include "audio/SoundManager.h"
#include "engine/core/Time.h"

namespace {

// Gives null also when the manager has fewer than two channels, so callers need just one check.
SoundManager* Sound() {
  SoundManager* sound = SoundManager::Instance();
  return sound && static_cast<int>(sound->channels.size()) > Metronome::kChannel ? sound : nullptr;
}

}  // namespace

Metronome::Metronome(double beatSeconds) : beat_(beatSeconds), clip_(MetronomeClick::MakeBeat(beatSeconds)) {}

void Metronome::Start() {
  // On a restart this ends the previous run first, so music it had paused is resumed before being
  // looked at again.
  Stop();
  running_ = true;
  startedAt_ = engine::Time::unscaledTime();
  SoundManager* sound = Sound();
  onChannel_ = sound && clip_;
  if (!sound) return;
  if (engine::AudioSource* music = sound->getChannel(SoundManager::CHANNEL_MUSIC_1); music && music->IsPlaying()) {
    sound->PauseBGM(SoundManager::CHANNEL_MUSIC_1, 0);
    pausedMusic_ = true;
  }
  if (!onChannel_) return;
  sound->playMusic(clip_, true, kChannel);
  sound->SetVolumnChannel(kChannel, 1);
}

void Metronome::Stop() {
  if (!running_) return;
  running_ = false;
  SoundManager* sound = Sound();
  if (!sound) return;
  if (onChannel_) sound->stopBGM(kChannel, 0);
  if (pausedMusic_) sound->ResumeBGM(SoundManager::CHANNEL_MUSIC_1);
  pausedMusic_ = false;
  onChannel_ = false;
}

double Metronome::Time() const {
  if (!running_) return 0;
  SoundManager* sound = Sound();
  engine::AudioSource* source = onChannel_ && sound ? sound->getChannel(kChannel) : nullptr;
  if (!source) return engine::Time::unscaledTime() - startedAt_;
  // The clip's position says where in the beat; real time since the start says which beat
  // (the two never drift apart by half a beat, even over a stalled frame).
  const double position = source->Time();
  const double elapsed = engine::Time::unscaledTime() - startedAt_;
  // With a beat of 0.5, elapsed 1.52 and position 0.48 give 1.04 / 0.5 = 2.08, so 2 loops and 1.48
  // s. The lower limit of 0 covers a position ahead of the clock at the start.
  const double loops = std::max(0.0, std::round((elapsed - position) / beat_));
  return loops * beat_ + position;
}
