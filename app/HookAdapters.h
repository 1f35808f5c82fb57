#pragma once
// The game controller's hooks and the gameplay's music channel, filled by the subsystems
// that own them: the content loader (Samples) and the sound manager. Each adapter registers
// itself while its scene object lives; build them before the game controller, which reaches
// the sound hooks when it is created.
#include "engine/scene/Component.h"
#include "game/GameHooks.h"
#include "gameplay/MusicChannel.h"

namespace app {

class ContentHooksAdapter : public engine::Component, public ContentHooks {
 public:
  void Load(const std::string& fileName) override;
  [[nodiscard]] bool isLoading() const override;
  [[nodiscard]] bool isSucess() const override;
  [[nodiscard]] size_t NoteCount() const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class SoundHooksAdapter : public engine::Component, public SoundHooks {
 public:
  void LoadSound() override;
  void stopBGM(int channel, float fadeSeconds) override;
  void LoadMusicAndPlay(int indexSong, bool loop) override;
  void LoadMusic(int indexSong) override;
  [[nodiscard]] bool isMusicLoading() const override;
  [[nodiscard]] bool isMusicLoad_Sucess() const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// Music channel 0 of the sound manager as the spawner reads it. Within a frame the position
// read from the device is carried on by game time, so every fixed step sees its own time.
class SoundManagerMusic : public engine::Component, public gameplay::MusicChannel {
 public:
  [[nodiscard]] float Position() const override;
  void SetPosition(float seconds) override;
  void Play(bool loop) override;
  void Stop() override;
  void Pause(float fadeSeconds) override;
  void SetPitch(float pitch) override;
  void SetVolume(float volume) override;
  void FadeUp(float seconds, float targetVolume) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  mutable long long readFrame_ = -1;
  mutable double readPosition_ = 0;
  mutable double readTime_ = 0;
};

}  // namespace app
