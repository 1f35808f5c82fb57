#pragma once
// The gameplay's music channel, filled by the sound manager (which survives scene loads).
#include "gameplay/MusicChannel.h"

namespace app {

// Music channel 0 of the sound manager as the spawner reads it. The device is read once a
// frame, at the frame's game time; a fixed step, which stands for an earlier moment of the
// frame, sees that reading moved back to its own time at the pitch the song was mixed with.
class SoundManagerMusic final : public gameplay::MusicChannel {
 public:
  [[nodiscard]] float Position() const override;
  void SetPosition(float seconds) override;
  void Play(bool loop) override;
  void Stop() override;
  void Pause(float fadeSeconds) override;
  void SetPitch(float pitch) override;
  void SetVolume(float volume) override;
  void FadeUp(float seconds, float targetVolume) override;
  [[nodiscard]] bool Ended() const override;

 private:
  bool played_ = false;  // Play was called and no Stop since
  mutable long long readFrame_ = -1;
  mutable double readPosition_ = 0;
  mutable double readTime_ = 0;
  mutable double readPitch_ = 1;
};

}  // namespace app
