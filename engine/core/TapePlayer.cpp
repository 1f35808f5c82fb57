#include "engine/core/TapePlayer.h"

#include <utility>

#include "engine/core/App.h"

namespace engine {

void TapePlayer::Start(InputTape tape, std::function<void(const InputFrame& live)> onLive) {
  Stop();
  tape_ = std::move(tape);
  onLive_ = std::move(onLive);
  next_ = 0;
  playing_ = true;
  app_.GetClock().SetFixedPhase(tape_.fixedPhase);
  app_.GetInput().RestoreHeld(tape_.held);
  app_.GetInput().SetPlayback([this](InputFrame live) {
    if (onLive_ && !live.Empty()) onLive_(live);
    // Dispatch runs once a frame, after the frame's own length was taken from the tape.
    if (!playing_ || next_ == 0 || next_ > tape_.frames.size()) return InputFrame{};
    const TapeFrame& frame = tape_.frames[next_ - 1];
    app_.ApplyApplicationPaused(frame.applicationPaused);
    return frame.input;
  });
  // The frame's end: the next frame's length is scripted before its clock starts.
  hook_ = app_.AddHook(FramePhase::Present, [this] { ScriptNext(); });
  ScriptNext();
}

void TapePlayer::ScriptNext() {
  if (!playing_) return;
  if (next_ >= tape_.frames.size()) {
    Stop();
    return;
  }
  app_.GetClock().ScriptNextFrame(tape_.frames[next_].realSeconds);
  ++next_;
}

void TapePlayer::Stop() {
  if (!playing_) return;
  playing_ = false;
  app_.RemoveHook(hook_);
  hook_ = 0;
  app_.GetInput().SetPlayback(nullptr);
  app_.SetApplicationPaused(app_.LiveApplicationPaused());  // the window's focus as it is now
}

}  // namespace engine
