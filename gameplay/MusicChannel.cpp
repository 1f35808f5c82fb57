#include "gameplay/MusicChannel.h"

#include "engine/core/Time.h"

namespace gameplay {
namespace {
MusicChannel* registered = nullptr;
}  // namespace

MusicChannel& MusicChannel::Current() {
  static ClockMusicChannel clock;
  return registered ? *registered : clock;
}

void MusicChannel::Set(MusicChannel* channel) { registered = channel; }

double ClockMusicChannel::Now() { return engine::Time::time(); }

float ClockMusicChannel::Position() const {
  if (!playing_) return static_cast<float>(base_);
  return static_cast<float>(base_ + (Now() - anchorTime_) * pitch_);
}

void ClockMusicChannel::SetPosition(float seconds) {
  base_ = seconds < 0 ? 0 : seconds;
  anchorTime_ = Now();
}

void ClockMusicChannel::Play(bool /*loop*/) {
  base_ = 0;
  anchorTime_ = Now();
  playing_ = true;
}

void ClockMusicChannel::Stop() {
  playing_ = false;
  base_ = 0;
}

void ClockMusicChannel::Pause(float /*fadeSeconds*/) {
  base_ = Position();
  playing_ = false;
}

void ClockMusicChannel::SetPitch(float pitch) {
  base_ = Position();
  anchorTime_ = Now();
  pitch_ = pitch;
}

}  // namespace gameplay
