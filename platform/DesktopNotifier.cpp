/*
 * Starts libnotify on first use, then builds, shows and releases one notification per call.
 * `error` is written only when Show answers false.
 */
#include "platform/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace platform {

bool DesktopNotifier::Available() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as no bus.
  return bus && *bus;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text, std::string& error) {
  if (!Available()) {
    error = "no session bus";
    return false;
  }
  // Once started, libnotify stays up for later calls.
  if (!notify_is_initted() && !notify_init("Net Swish")) {
    error = "libnotify could not start";
    return false;
  }
  NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), "netswish");
  // Desktops that honour it start the game from its desktop entry when the notice is clicked.
  notify_notification_set_hint(notification, "desktop-entry", g_variant_new_string("org.netswish.NetSwish"));
  GError* failure = nullptr;
  const bool shown = notify_notification_show(notification, &failure);
  // The library may refuse without giving an error, so the message cannot be taken from `failure`
  // unchecked.
  if (!shown) error = failure ? failure->message : "the notification server refused it";
  if (failure) g_error_free(failure);
  // Releases our reference only; the notice stays on the desktop.
  g_object_unref(G_OBJECT(notification));
  return shown;
}

}  // namespace platform
