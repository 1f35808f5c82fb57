/*
 * Runs the notification options without the game: each function opens its own service on the
 * default schedule file, acts on it and hands it a wake timer. Printing the schedule leaves the
 * timer alone.
 */
#include "app/NotificationCommands.h"

#include <iostream>

#include "app/NotificationTimer.h"
#include "platform/NotificationService.h"

namespace app {

int RunNotificationsOption(const std::string& value) {
  platform::NotificationService service(platform::NotificationService::DefaultFile());
  if (value.empty()) {
    std::cout << service.FormatTable();
    return 0;
  }
  if (value != "on" && value != "off") {
    std::cerr << "netswish: --notifications takes on or off, not '" << value << "'\n";
    return 2;
  }
  // The switch is set before the timer is handed over, so the timer follows the new state.
  service.SetEnabled(value == "on");
  service.SetWakeTimer(MakeNotificationTimer());  // armed or removed before the program ends
  std::cout << "Notifications are " << value << ".\n";
  return 0;
}

int DeliverDueNotifications() {
  platform::NotificationService service(platform::NotificationService::DefaultFile());
  (void)service.DeliverDue(platform::NotificationService::NowUnix());
  // Comes after the delivery, so that what was just shown no longer counts towards the next
  // wake-up.
  service.SetWakeTimer(MakeNotificationTimer());
  return 0;
}

}  // namespace app
