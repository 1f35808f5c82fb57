#pragma once
// The local clock as the player record counts it: seconds since 0001-01-01 00:00 local
// time (100-nanosecond ticks divided by 10,000,000). Tests can pin the time.
#include <optional>

class LocalClock {
 public:
  [[nodiscard]] static double Now();
  // Seconds between 0001-01-01 and 1970-01-01.
  static constexpr double kUnixEpoch = 62135596800.0;

  static void SetNowForTests(std::optional<double> now) { pinned_ = now; }

 private:
  static inline std::optional<double> pinned_;
};
