#pragma once
// Something that wakes the notification service at a given time even while the game is
// closed (a phone's alarm; on the desktop, the session's user timer).
#include <cstdint>

namespace platform {

class WakeTimer {
 public:
  virtual ~WakeTimer() = default;
  // Wake at `fireUnix` (seconds since 1970-01-01 UTC), replacing any earlier time.
  virtual void Arm(std::int64_t fireUnix) = 0;
  // Nothing left to wake for.
  virtual void Remove() = 0;
};

}  // namespace platform
