/*
 * Builds the timer that starts this program again to deliver notifications, or answers null where
 * that could not work.
 */
#include "app/NotificationTimer.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/UserTimer.h"

namespace app {

std::unique_ptr<platform::WakeTimer> MakeNotificationTimer() {
  if (!engine::Paths::DataIsPersistent()) return nullptr;
  const std::filesystem::path program = engine::Paths::Executable();
  if (program.empty()) {
    engine::Log::Warning("Notifications: this program's path is unknown; they are shown only while the game runs");
    return nullptr;
  }
  // The data folder is passed along so that the woken run reads the same schedule as this one.
  return std::make_unique<platform::UserTimer>(platform::UserTimerSettings{
      .unit = "netswish-notifications",
      .description = "Net Swish notifications",
      .command = {program.string(), "--deliver-notifications", "--data-dir", engine::Paths::Data().string()}});
}

}  // namespace app
