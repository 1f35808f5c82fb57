#pragma once
// A stretch of a run as the App lived it: where the fixed steps stood and what was held
// down when it began, then for every frame its real length, the input events dispatched in
// it and whether the application was paused. Played back frame for frame on the same start
// state, it drives the game through the same steps again.
#include <vector>

#include "engine/core/Input.h"

namespace engine {

struct TapeFrame {
  double realSeconds = 0;  // the frame's unscaled length, before the cap on game time
  InputFrame input;
  bool applicationPaused = false;  // the window had lost focus (or was in the background)
  bool operator==(const TapeFrame&) const = default;
};

struct InputTape {
  double fixedPhase = 0;  // Clock::FixedPhase() at the end of the frame before the first
  InputHeld held;         // what the input held at that moment
  std::vector<TapeFrame> frames;
  bool operator==(const InputTape&) const = default;
};

}  // namespace engine
