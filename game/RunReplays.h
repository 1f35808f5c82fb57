#pragma once
// The recorded runs as the screens and the program's drivers see them; the composition root
// provides them in the game scene's services. Every run that reaches the result screen is
// recorded; watching one plays its song again from the recorded seed and input, through the
// same game, and the result screen of a watched run pays and records nothing.
#include <string>

#include "game/Replay.h"

class RunReplays {
 public:
  virtual ~RunReplays() = default;

  // The run on the court, or the one the result screen shows, is a replay being watched.
  [[nodiscard]] virtual bool Watching() const = 0;
  // A run finished in this scene can be watched again.
  [[nodiscard]] virtual bool HasLastRun() const = 0;
  // Starts watching the last finished run: empty on success, else why it cannot be (and
  // nothing has started).
  virtual std::string WatchLastRun() = 0;
  // Starts watching `replay`: empty on success, else why it cannot be (nothing started).
  virtual std::string Watch(Replay replay) = 0;
};
