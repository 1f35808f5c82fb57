#pragma once
// Shows one desktop notification through libnotify. Needs a session bus; without one (a
// server, a test machine) Show answers false at once and the caller logs instead.
#include <string>

namespace platform {

class DesktopNotifier {
 public:
  // Whether a session bus is announced in the environment.
  [[nodiscard]] static bool Available();
  // False when there is no session bus or the notification server refused it.
  static bool Show(const std::string& title, const std::string& text, std::string& error);
};

}  // namespace platform
