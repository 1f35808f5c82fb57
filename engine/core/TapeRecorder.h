#pragma once
// Records an InputTape from an App: Start at the end of a frame, and every following frame
// is taped with its real length and the events the input dispatched (whoever pushed them:
// the window, a bot, a test). Stop hands the tape over. Main thread.
#include <optional>

#include "engine/core/InputTape.h"

namespace engine {

class App;

class TapeRecorder {
 public:
  explicit TapeRecorder(App& app) : app_(app) {}
  ~TapeRecorder() { (void)Stop(); }
  TapeRecorder(const TapeRecorder&) = delete;
  TapeRecorder& operator=(const TapeRecorder&) = delete;

  void Start();
  [[nodiscard]] bool Recording() const { return tape_.has_value(); }
  // The tape so far (empty when not recording), and recording ends.
  [[nodiscard]] InputTape Stop();

 private:
  App& app_;
  std::optional<InputTape> tape_;
  int hook_ = 0;
};

}  // namespace engine
