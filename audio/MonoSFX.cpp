/*
 * Forwards playback calls to an optional source and ties registration with the sound manager to
 * the object being enabled.
 */
#include "audio/MonoSFX.h"

#include "audio/SoundManager.h"

MonoSFX::MonoSFX(const MonoSFX& other) : MonoObjectGame(other), clip(other.clip) {
  if (other.source) {
    // Only these four settings are carried over; the copy does not take on the position or start
    // playing.
    source = std::make_unique<engine::AudioSource>(engine::AudioSourceSettings{.clip = other.source->Clip(),
                                                                               .loop = other.source->Loop(),
                                                                               .volume = other.source->Volume(),
                                                                               .pitch = other.source->Pitch()});
  }
}

void MonoSFX::Pause() {
  if (source && source->IsPlaying()) source->Pause();
}

void MonoSFX::Resume() {
  if (source) source->UnPause();
}

void MonoSFX::Stop() {
  if (source) source->Stop();
}

void MonoSFX::Play() {
  if (source) source->Play();
}

void MonoSFX::OnEnable() {
  SoundManager::Register_MonoSFX(this);
  Stop();
}

void MonoSFX::OnDisable() {
  // The manager's list holds raw pointers, so the object has to leave it before it goes away.
  SoundManager::Deregister_MonoSFX(this);
  Stop();
}
