#pragma once
// The song clock as the replays see it: wraps the music channel the spawner keeps time with.
// While a run is recorded, every position and lag (the player's audio offset) the spawner
// reads is kept, in one list in the order read; while a replay is watched, the reads answer
// the kept values in order (the song itself still plays on the
// channel), so the balls fly as they did, even when the recorded run followed a sound card
// whose clock no replay can repeat. Everything else goes straight to the channel.
#include <cstddef>
#include <memory>
#include <vector>

#include "gameplay/MusicChannel.h"

namespace app {

class ReplayMusicChannel final : public gameplay::MusicChannel {
 public:
  explicit ReplayMusicChannel(std::unique_ptr<gameplay::MusicChannel> channel) : channel_(std::move(channel)) {}

  void StartRecording();
  // The positions read since StartRecording; recording ends.
  [[nodiscard]] std::vector<float> TakeRecording();
  void StartPlayback(std::vector<float> positions);
  void StopPlayback();
  // Positions a playback has answered, and whether it asked for more than it had.
  [[nodiscard]] std::size_t Answered() const { return next_; }
  [[nodiscard]] bool RanOut() const { return ranOut_; }

  [[nodiscard]] float Position() const override;
  void SetPosition(float seconds) override { channel_->SetPosition(seconds); }
  void Play(bool loop) override { channel_->Play(loop); }
  void Stop() override { channel_->Stop(); }
  void Pause(float fadeSeconds) override { channel_->Pause(fadeSeconds); }
  void SetPitch(float pitch) override { channel_->SetPitch(pitch); }
  void SetVolume(float volume) override { channel_->SetVolume(volume); }
  void FadeUp(float seconds, float targetVolume) override { channel_->FadeUp(seconds, targetVolume); }
  [[nodiscard]] bool Ended() const override { return channel_->Ended(); }
  [[nodiscard]] float LagSeconds() const override;

 private:
  enum class Mode { Through, Recording, Playing };
  // A read of the channel: kept while recording, answered from the recording while playing.
  template <class Read>
  float Reading(Read read) const;

  std::unique_ptr<gameplay::MusicChannel> channel_;
  Mode mode_ = Mode::Through;
  mutable std::vector<float> positions_;
  mutable std::size_t next_ = 0;
  mutable bool ranOut_ = false;
};

}  // namespace app
