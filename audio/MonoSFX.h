#pragma once
// A game object with a sound of its own (a looping effect on the court, say). While active it
// is registered with the sound manager, so pausing the in-game effects pauses it too; it is
// stopped whenever it is switched on or off. A copy gets a source of its own with the same
// clip and settings.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/MonoObjectGame.h"

class MonoSFX : public MonoObjectGame {
 public:
  MonoSFX() = default;
  MonoSFX(const MonoSFX& other);

  // Each does nothing without a source. Pause pauses only a playing source.
  virtual void Pause();
  virtual void Resume();
  virtual void Stop();
  virtual void Play();

  std::unique_ptr<engine::AudioSource> source;
  std::shared_ptr<const engine::AudioClip> clip;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
