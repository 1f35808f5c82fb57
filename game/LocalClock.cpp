/*
 * Adds the time zone's offset, as in force at that moment, to the system time counted from year 1,
 * unless a pinned time answers first.
 */
#include "game/LocalClock.h"

#include <chrono>
#include <ctime>

double LocalClock::Now() {
  if (pinned_) return *pinned_;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double unix = std::chrono::duration<double>(now.time_since_epoch()).count();
  return kUnixEpoch + unix + static_cast<double>(local.tm_gmtoff);
}
