#pragma once
// The song on music channel 0 as the gameplay sees it: its position in song seconds and the
// few operations a run makes on it. Found in the scene's services, where the game puts the
// sound manager's channel; a court without audio (a test, a bench) is given the song clock
// below, and a spawner that finds none keeps time on a song clock of its own, so its timing
// is the same either way.
//
// Position() is what the spawner compares note times with every physics step: the song at
// the step's own time, which is earlier than the frame's when several steps share a frame.
// Play, seek, pause and pitch take effect at the frame's time, as on the audio device.
namespace gameplay {

class MusicChannel {
 public:
  virtual ~MusicChannel() = default;
  [[nodiscard]] virtual float Position() const = 0;
  virtual void SetPosition(float seconds) = 0;
  virtual void Play(bool loop) = 0;  // the loaded song from its start
  virtual void Stop() = 0;
  virtual void Pause(float fadeSeconds) = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void FadeUp(float seconds, float targetVolume) = 0;
  // The song played to its end and stopped by itself (a one-shot play, neither paused nor
  // stopped by a call); a run then has no more music to throw balls to.
  [[nodiscard]] virtual bool Ended() const = 0;
  // How late the player hears the song, in seconds (their audio offset): the spawner keeps
  // time with the song less this. A replay answers it as recorded, like Position.
  [[nodiscard]] virtual float LagSeconds() const;
};

// A song clock on game time: Position advances by the game time passed × pitch while playing.
class ClockMusicChannel final : public MusicChannel {
 public:
  [[nodiscard]] float Position() const override;
  void SetPosition(float seconds) override;
  void Play(bool loop) override;
  void Stop() override;
  void Pause(float fadeSeconds) override;
  void SetPitch(float pitch) override;
  void SetVolume(float volume) override { volume_ = volume; }
  void FadeUp(float /*seconds*/, float targetVolume) override { volume_ = targetVolume; }
  // A song clock has no length: it never ends by itself.
  [[nodiscard]] bool Ended() const override { return false; }
  [[nodiscard]] bool Playing() const { return playing_; }
  [[nodiscard]] float Volume() const { return volume_; }

 private:
  [[nodiscard]] static double FrameNow();
  [[nodiscard]] double At(double time) const;  // song seconds at a game time
  double base_ = 0;       // song seconds at anchorTime_
  double anchorTime_ = 0;  // game time of the last change
  float pitch_ = 1;
  float volume_ = 1;
  bool playing_ = false;
};

}  // namespace gameplay
