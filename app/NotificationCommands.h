#pragma once
// The command-line uses of the notification schedule, run instead of the game: print it,
// switch notifications on or off, and deliver what is due (the run the wake timer starts).
// Each returns the program's exit status.
#include <string>

namespace app {

// "" prints the schedule; "on" / "off" switch notifications (off removes the wake timer and
// keeps every pending one from showing; on arms it for what is still ahead).
[[nodiscard]] int RunNotificationsOption(const std::string& value);
// Shows what is due through the desktop's notifications and re-arms the timer (or removes it
// when nothing is left).
[[nodiscard]] int DeliverDueNotifications();

}  // namespace app
