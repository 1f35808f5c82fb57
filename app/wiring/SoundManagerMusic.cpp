#include "app/wiring/SoundManagerMusic.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Time.h"

namespace app {

namespace {

engine::AudioSource* Channel0() {
  SoundManager* sound = SoundManager::Instance();
  return sound && !sound->channels.empty() ? sound->getChannel(0) : nullptr;
}

}  // namespace

float SoundManagerMusic::Position() const {
  const engine::AudioSource* source = Channel0();
  if (!source) return 0;
  const long long frame = engine::Time::frameCount();
  if (frame != readFrame_) {
    // The device is read once a frame; what it says belongs to the frame's time, since the
    // loop-back mix (and a sound card's heard position) is brought up to the frame's start.
    readFrame_ = frame;
    readPosition_ = source->Time();
    readTime_ = engine::Time::frameTime();
    readPitch_ = source->Pitch();
  }
  if (!source->IsPlaying()) return static_cast<float>(readPosition_);
  // A fixed step stands for an earlier moment of the frame: the song as it was then.
  const double offset = (engine::Time::time() - readTime_) * readPitch_;
  return static_cast<float>(std::max(0.0, readPosition_ + offset));
}

void SoundManagerMusic::SetPosition(float seconds) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty())
    sound->SetProgressOfChannel(0, std::max(0.0f, seconds));
  readFrame_ = -1;
}

void SoundManagerMusic::Play(bool loop) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->PlayMusic(loop);
  played_ = true;
  readFrame_ = -1;
}

void SoundManagerMusic::Stop() {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->stopBGM(0, 0);
  played_ = false;
  readFrame_ = -1;
}

bool SoundManagerMusic::Ended() const {
  // A clip that plays out leaves the source stopped (and rewound); so does a Play with
  // nothing to play. Either way the music is over.
  const engine::AudioSource* source = Channel0();
  return played_ && (!source || (!source->IsPlaying() && !source->IsPaused()));
}

void SoundManagerMusic::Pause(float fadeSeconds) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty())
    sound->PauseBGM(0, fadeSeconds);
}

void SoundManagerMusic::SetPitch(float pitch) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->PitchSet(0, pitch);
}

void SoundManagerMusic::SetVolume(float volume) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty())
    sound->SetVolumnChannel(0, volume);
}

void SoundManagerMusic::FadeUp(float seconds, float targetVolume) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty())
    sound->StartRoutine(sound->SmoothUpVolumn(seconds, 0, targetVolume));
}

}  // namespace app
