#pragma once
// The notification service's wake timer for this installation: the desktop session's user
// timer, running this very program with `--deliver-notifications` and the data folder in use,
// so notifications reach the player with the game closed.
#include <memory>

#include "platform/WakeTimer.h"

namespace app {

// None when the data folder is a throw-away one (nothing there outlives the run) or the
// program's own path is unknown.
[[nodiscard]] std::unique_ptr<platform::WakeTimer> MakeNotificationTimer();

}  // namespace app
