/*
 * Passes the game's content, sound and music calls on to the content loader and the sound manager.
 * Each adapter registers itself in Awake and withdraws in OnDestroy. The loader and the manager
 * are looked up anew on each call that needs their object, so calls made while one is absent do
 * nothing or answer zero. The loading flags are static and are read without an instance.
 */
#include "app/HookAdapters.h"

#include "audio/SoundManager.h"
#include "content/loading/Samples.h"
#include "engine/core/Time.h"

namespace app {

void ContentHooksAdapter::Awake() { GameHooks::SetContent(this); }

void ContentHooksAdapter::OnDestroy() {
  // Withdraws only if this adapter is still the registered one; a newer adapter that took its
  // place stays.
  if (&GameHooks::Content() == this) GameHooks::SetContent(nullptr);
}

void ContentHooksAdapter::Load(const std::string& fileName) {
  if (Samples* samples = Samples::Instance()) samples->Load(fileName);
}

bool ContentHooksAdapter::isLoading() const { return Samples::isLoading; }

bool ContentHooksAdapter::isSucess() const { return Samples::isSucess; }

size_t ContentHooksAdapter::NoteCount() const {
  const Samples* samples = Samples::Instance();
  // The count stays 0 until a load has succeeded, so a list still being filled is not counted.
  return samples && Samples::isSucess ? samples->res.size() : 0;
}

void SoundHooksAdapter::Awake() { GameHooks::SetSound(this); }

void SoundHooksAdapter::OnDestroy() {
  if (&GameHooks::Sound() == this) GameHooks::SetSound(nullptr);
}

void SoundHooksAdapter::LoadSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->LoadSound();
}

void SoundHooksAdapter::stopBGM(int channel, float fadeSeconds) {
  // A sound manager without channels is treated like none at all; the channel number is passed on
  // as given.
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->stopBGM(channel, fadeSeconds);
}

void SoundHooksAdapter::LoadMusicAndPlay(int indexSong, bool loop) {
  if (SoundManager* sound = SoundManager::Instance()) sound->LoadMusicAndPlay(indexSong, loop);
}

void SoundHooksAdapter::LoadMusic(int indexSong) {
  if (SoundManager* sound = SoundManager::Instance()) sound->LoadMusic(indexSong);
}

bool SoundHooksAdapter::isMusicLoading() const { return SoundManager::isMusicLoading; }

bool SoundHooksAdapter::isMusicLoad_Sucess() const { return SoundManager::isMusicLoad_Sucess; }

namespace {

// Answers null both without a sound manager and with an empty channel list, so Position() has one
// case to test.
engine::AudioSource* Channel0() {
  SoundManager* sound = SoundManager::Instance();
  return sound && !sound->channels.empty() ? sound->getChannel(0) : nullptr;
}

}  // namespace

void SoundManagerMusic::Awake() { gameplay::MusicChannel::Set(this); }

void SoundManagerMusic::OnDestroy() {
  if (&gameplay::MusicChannel::Current() == this) gameplay::MusicChannel::Set(nullptr);
}

float SoundManagerMusic::Position() const {
  const engine::AudioSource* source = Channel0();
  if (!source) return 0;
  const long long frame = engine::Time::frameCount();
  if (frame != readFrame_) {
    readFrame_ = frame;
    readPosition_ = source->Time();
    readTime_ = engine::Time::time();
  }
  // A source that is not playing gets no time added, so the position holds still during a pause.
  if (!source->IsPlaying()) return static_cast<float>(readPosition_);
  // Clamped at zero so that a game time earlier than the one at the read cannot move the song
  // backwards.
  const double ahead = std::max(0.0, engine::Time::time() - readTime_);
  return static_cast<float>(readPosition_ + ahead * source->Pitch());
}

void SoundManagerMusic::SetPosition(float seconds) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty())
    sound->SetProgressOfChannel(0, std::max(0.0f, seconds));
  // Drops the cached read: without this, a Position() call later in the same frame would carry on
  // from the old place.
  readFrame_ = -1;
}

void SoundManagerMusic::Play(bool loop) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->PlayMusic(loop);
  readFrame_ = -1;
}

void SoundManagerMusic::Stop() {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->stopBGM(0, 0);
  readFrame_ = -1;
}

void SoundManagerMusic::Pause(float fadeSeconds) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->PauseBGM(0, fadeSeconds);
}

void SoundManagerMusic::SetPitch(float pitch) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->PitchSet(0, pitch);
}

void SoundManagerMusic::SetVolume(float volume) {
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty()) sound->SetVolumnChannel(0, volume);
}

void SoundManagerMusic::FadeUp(float seconds, float targetVolume) {
  // The fade runs as a routine of the sound manager, not of this adapter.
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->channels.empty())
    sound->StartRoutine(sound->SmoothUpVolumn(seconds, 0, targetVolume));
}

}  // namespace app
