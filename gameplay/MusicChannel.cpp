#include "gameplay/MusicChannel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/PlayerSettings.h"

namespace gameplay {

float MusicChannel::LagSeconds() const { return PlayerSettings().AudioOffsetSeconds(); }

// A change made during a frame takes effect at the frame's time, as on the audio device,
// whose mix for the frame is made before the frame's logic runs.
double ClockMusicChannel::FrameNow() { return engine::Time::frameTime(); }

double ClockMusicChannel::At(double time) const {
  return playing_ ? base_ + (time - anchorTime_) * pitch_ : base_;
}

float ClockMusicChannel::Position() const {
  return static_cast<float>(std::max(0.0, At(engine::Time::time())));
}

void ClockMusicChannel::SetPosition(float seconds) {
  base_ = seconds < 0 ? 0 : seconds;
  anchorTime_ = FrameNow();
}

void ClockMusicChannel::Play(bool /*loop*/) {
  base_ = 0;
  anchorTime_ = FrameNow();
  playing_ = true;
}

void ClockMusicChannel::Stop() {
  playing_ = false;
  base_ = 0;
}

void ClockMusicChannel::Pause(float /*fadeSeconds*/) {
  base_ = At(FrameNow());
  playing_ = false;
}

void ClockMusicChannel::SetPitch(float pitch) {
  base_ = At(FrameNow());
  anchorTime_ = FrameNow();
  pitch_ = pitch;
}

}  // namespace gameplay
