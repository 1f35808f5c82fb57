#pragma once
// What the result screen reads about the run that just ended: the basket's score, the share
// of the song's notes launched (0 to 1, exactly 1 once the last note was launched), and for
// analytics the catches over the notes (truncated: 0 until every note was caught) and the
// run's time in whole seconds.
// The composition root provides it from the court; found in the scene's services, and a
// scene without one reads as a run of 0.
#include <cstdint>

class RunResult {
 public:
  virtual ~RunResult() = default;
  [[nodiscard]] virtual std::uint32_t scoreCur() const = 0;
  [[nodiscard]] virtual float progressCur() const = 0;
  [[nodiscard]] virtual int GetProgresstion() const = 0;
  [[nodiscard]] virtual int getTimePlay() const = 0;
};
