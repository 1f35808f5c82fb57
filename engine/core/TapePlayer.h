#pragma once
// Plays an InputTape back into an App. Start at the end of a frame in the state the tape
// began in: the fixed clock is set to the tape's phase, the input holds what it held, and each following frame runs for
// the taped length with the taped events in place of live input (live events are dropped;
// `onLive` sees them first, to let a player stop watching). On a real clock the frames keep
// their taped pace. The application pauses and resumes where the tape says, and the window's
// own focus changes wait. When the tape runs out, the clock, the input and the focus are live
// again.
#include <cstddef>
#include <functional>

#include "engine/core/InputTape.h"

namespace engine {

class App;

class TapePlayer {
 public:
  explicit TapePlayer(App& app) : app_(app) {}
  ~TapePlayer() { Stop(); }
  TapePlayer(const TapePlayer&) = delete;
  TapePlayer& operator=(const TapePlayer&) = delete;

  void Start(InputTape tape, std::function<void(const InputFrame& live)> onLive = nullptr);
  // Gives the clock and the input back at once.
  void Stop();
  [[nodiscard]] bool Playing() const { return playing_; }
  // Frames played so far, and in the tape.
  [[nodiscard]] std::size_t Played() const { return next_; }
  [[nodiscard]] std::size_t Length() const { return tape_.frames.size(); }

 private:
  void ScriptNext();

  App& app_;
  InputTape tape_;
  std::function<void(const InputFrame&)> onLive_;
  std::size_t next_ = 0;  // the frame the coming one plays
  int hook_ = 0;
  bool playing_ = false;
};

}  // namespace engine
