/*
 * Builds an InputTape from two callbacks: a BeginFrame hook opens an entry with the frame's real
 * length, and the input tap then fills in that entry's events and pause state.
 */
#include "engine/core/TapeRecorder.h"

#include "engine/core/App.h"

namespace engine {

void TapeRecorder::Start() {
  (void)Stop();
  tape_.emplace();
  tape_->fixedPhase = app_.GetClock().FixedPhase();
  tape_->held = app_.GetInput().Held();
  hook_ = app_.AddHook(FramePhase::BeginFrame, [this] {
    tape_->frames.push_back({.realSeconds = app_.GetClock().UnscaledDeltaTime()});
  });
  app_.GetInput().SetTap([this](const InputFrame& frame) {
    // A tap that fires before the first BeginFrame has no entry to fill.
    if (tape_->frames.empty()) return;
    tape_->frames.back().input = frame;
    tape_->frames.back().applicationPaused = app_.ApplicationPaused();
  });
}

InputTape TapeRecorder::Stop() {
  if (!tape_) return {};
  app_.RemoveHook(hook_);
  hook_ = 0;
  app_.GetInput().SetTap(nullptr);
  InputTape tape = std::move(*tape_);
  tape_.reset();
  return tape;
}

}  // namespace engine
