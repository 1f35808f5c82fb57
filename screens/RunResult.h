#pragma once
// What the result screen reads about the run that just ended: the basket's score and the
// share of the song's notes launched (0 to 1, exactly 1 once the last note was launched).
// The gameplay registers its implementation with the court; until then a run reads as 0.
#include <cstdint>

class RunResult {
 public:
  virtual ~RunResult() = default;
  [[nodiscard]] virtual std::uint32_t scoreCur() const { return 0; }
  [[nodiscard]] virtual float progressCur() const { return 0; }

  [[nodiscard]] static RunResult& Get() {
    static RunResult none;
    return current_ ? *current_ : none;
  }
  static void Set(RunResult* report) { current_ = report; }

 private:
  static inline RunResult* current_ = nullptr;
};
