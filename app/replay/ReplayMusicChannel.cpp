/*
 * Sends the clock reads through one function that passes the channel's value on, notes it, or
 * answers from a stored list, depending on the mode. Position and LagSeconds share that list, so
 * playback matches only when the two are called in the recorded order.
 */
#include "app/replay/ReplayMusicChannel.h"

#include <utility>

#include "engine/core/Log.h"

namespace app {

void ReplayMusicChannel::StartRecording() {
  mode_ = Mode::Recording;
  positions_.clear();
}

std::vector<float> ReplayMusicChannel::TakeRecording() {
  if (mode_ == Mode::Recording) mode_ = Mode::Through;
  return std::exchange(positions_, {});
}

void ReplayMusicChannel::StartPlayback(std::vector<float> positions) {
  mode_ = Mode::Playing;
  positions_ = std::move(positions);
  next_ = 0;
  ranOut_ = false;
}

void ReplayMusicChannel::StopPlayback() {
  // Keeps a call made while recording from clearing the positions gathered so far.
  if (mode_ != Mode::Playing) return;
  mode_ = Mode::Through;
  positions_.clear();
}

template <class Read>
float ReplayMusicChannel::Reading(Read read) const {
  switch (mode_) {
    case Mode::Through:
      return read();
    case Mode::Recording: {
      const float value = read();
      positions_.push_back(value);
      return value;
    }
    case Mode::Playing:
      // With 1.5 and 0.02 stored, two reads return them in turn and next_ reaches 2; a third falls
      // through to the channel.
      if (next_ < positions_.size()) return positions_[next_++];
      if (!ranOut_) {
        ranOut_ = true;
        engine::Log::Warning("Replay: the run read the song clock more often than the recorded one; it keeps time "
                             "with the song from here");
      }
      return read();
  }
  return read();
}

float ReplayMusicChannel::Position() const {
  return Reading([this] { return channel_->Position(); });
}

float ReplayMusicChannel::LagSeconds() const {
  return Reading([this] { return channel_->LagSeconds(); });
}

}  // namespace app
