/*
 * Opens the desktop's own file dialog on a worker thread and hands the answer back through a state
 * guarded by a mutex. Open picks the portal or zenity, starts the worker and returns at once; the
 * worker blocks in AskPortal or AskZenity, stores the answer and marks the dialog closed. Poll
 * then gives that answer out once. The state is shared by the chooser and its worker, so it lasts
 * until both have let go of it.
 */
#include "platform/DesktopFileChooser.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/RunProgram.h"

namespace platform {
namespace {

enum class Kind { Portal, Zenity, None };

// Asks the bus itself whether the portal's name has an owner, so only a portal already running
// counts. A missing bus, an error or no reply within 2 seconds all mean no.
bool HasPortal() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "NameHasOwner", g_variant_new("(s)", "org.freedesktop.portal.Desktop"),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  g_object_unref(bus);
  return owned != FALSE;
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The bound includes size() so that an empty last entry, as in "/bin:", still passes through the
  // loop and ends it at the break. Empty entries are skipped.
  while (start <= folders.size()) {
    const size_t end = folders.find(':', start);
    const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Decides anew on each call. A forced choice that cannot be met gives None and does not fall back
// to the other chooser; an unknown value counts as no choice.
Kind ChooserKind() {
  const char* forced = std::getenv("NETSWISH_FILE_CHOOSER");
  const std::string choice = forced ? forced : "";
  if (choice == "none") return Kind::None;
  if (choice == "zenity") return OnPath("zenity") ? Kind::Zenity : Kind::None;
  if (choice == "portal") return HasPortal() ? Kind::Portal : Kind::None;
  if (HasPortal()) return Kind::Portal;
  // Zenity needs a display to draw on, so being installed is not enough unless it was forced.
  if (OnPath("zenity") && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) return Kind::Zenity;
  return Kind::None;
}

using Answer = DesktopFileChooser::Answer;
using Outcome = DesktopFileChooser::Outcome;

// Blocks until zenity exits, so it belongs on the worker thread. A filter "Music" with two
// patterns becomes the single argument "--file-filter=Music | *.mp3 *.ogg".
Answer AskZenity(const std::string& title, const std::vector<DesktopFileChooser::Filter>& filters) {
  std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + title};
  for (const auto& f : filters) {
    std::string filter = "--file-filter=" + f.name + " |";
    for (const auto& p : f.patterns) filter += " " + p;
    argv.push_back(filter);
  }
  std::string output, error;
  const int status = RunProgramForOutput(argv, output, error);
  if (status == 0) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    // Success without a path has nothing to open, so it counts as cancelled.
    if (!output.empty()) return {Outcome::Chosen, output, {}};
    return {Outcome::Cancelled, {}, {}};
  }
  if (status == 1) return {Outcome::Cancelled, {}, {}};  // the player closed the dialog
  return {Outcome::Failed, {}, error.empty() ? "zenity ended with status " + std::to_string(status) : error};
}

// Carries the answer from the signal handler to AskPortal, on whose stack it lives. It starts as a
// failure, so leaving the loop without a response is not taken for a choice.
struct PortalWait {
  GMainLoop* loop = nullptr;
  Answer answer{Outcome::Failed, {}, "the file chooser gave no answer"};
};

// Runs inside AskPortal's main loop, on the same thread, so the answer needs no lock. Response 0
// is a choice, 1 a cancel by the player, and other values are failures.
void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters, gpointer user) {
  auto* wait = static_cast<PortalWait*>(user);
  guint32 response = 2;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  // Stays in place for response 1, and for response 0 when no file is listed.
  wait->answer = {Outcome::Cancelled, {}, {}};
  if (response == 0 && results) {
    const gchar** uris = nullptr;
    // This format allocates only the array; the strings still belong to `results`. So the array
    // alone is freed, and `results` must be released after the last use of a URI.
    if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
      // Gives null for a URI that names no local file. Only the first URI is read.
      if (gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
        wait->answer = {Outcome::Chosen, file, {}};
        g_free(file);
      } else {
        wait->answer = {Outcome::Failed, {}, "the chosen file is not on this computer"};
      }
    }
    g_free(uris);
  } else if (response != 1) {
    wait->answer = {Outcome::Failed, {}, "the file chooser failed"};
  }
  if (results) g_variant_unref(results);
  // Lets the waiting AskPortal go on; needed on every path, or the worker would never end.
  g_main_loop_quit(wait->loop);
}

Answer AskPortal(const std::string& title, const std::vector<DesktopFileChooser::Filter>& filters) {
  GMainContext* context = g_main_context_new();
  // GDBus delivers a signal to the context that was the thread's default when it was subscribed.
  // This must therefore come before the subscription, or the response would not reach the loop run
  // below.
  g_main_context_push_thread_default(context);
  GError* error = nullptr;
  PortalWait wait;
  wait.loop = g_main_loop_new(context, FALSE);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus) {
    // The portal answers on a request object whose path it derives from our name and a token;
    // listening before asking means the answer cannot come too early.
    static std::atomic<int> counter{0};
    // The process id and the counter keep the request paths of several dialogs apart.
    const std::string token = "netswish" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    // A unique name such as ":1.42" loses its colon here and becomes "1_42" below, the form used
    // in the request path.
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
    for (char& c : sender) {
      if (c == '.') c = '_';
    }
    const std::string request = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    const guint subscription = g_dbus_connection_signal_subscribe(bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request",
                                                                  "Response", request.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                                  OnResponse, &wait, nullptr);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa(us))"));
    for (const auto& f : filters) {
      GVariantBuilder patterns;
      g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
      for (const auto& p : f.patterns) g_variant_builder_add(&patterns, "(us)", 0u, p.c_str());
      // Adding the inner builder also ends it, so `patterns` needs no clean-up of its own.
      g_variant_builder_add(&list, "(sa(us))", f.name.c_str(), &patterns);
    }
    g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&list));
    // The reply only confirms the request; the chosen file comes later by signal. The 10 seconds
    // limit this call, not the time the player may take.
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                  "org.freedesktop.portal.FileChooser", "OpenFile",
                                                  g_variant_new("(ssa{sv})", "", title.c_str(), &options), G_VARIANT_TYPE("(o)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (reply) {
      g_variant_unref(reply);
      // Waits without a time limit until OnResponse quits the loop.
      g_main_loop_run(wait.loop);
    } else {
      wait.answer = {Outcome::Failed, {}, std::string("the desktop's file chooser could not open: ") + (error ? error->message : "")};
    }
    // The handler holds a pointer to the local `wait`, so the subscription must not outlive this
    // function.
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_object_unref(bus);
  } else {
    wait.answer = {Outcome::Failed, {}, std::string("no session bus: ") + (error ? error->message : "")};
  }
  g_clear_error(&error);
  g_main_loop_unref(wait.loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return wait.answer;
}

}  // namespace

// The mutex guards the fields below it. The worker holds a reference of its own, so it can still
// store its answer after the chooser is gone.
struct DesktopFileChooser::Shared {
  std::mutex lock;
  bool open = false;
  Answer answer;
  std::thread worker;
};

DesktopFileChooser::DesktopFileChooser() : shared_(std::make_shared<Shared>()) {}

// Destroying a thread that is still joinable would end the program, so it is let go first.
DesktopFileChooser::~DesktopFileChooser() {
  // The dialog belongs to the desktop; its thread ends when the player answers or closes it.
  if (shared_->worker.joinable()) shared_->worker.detach();
}

bool DesktopFileChooser::Available() { return ChooserKind() != Kind::None; }

bool DesktopFileChooser::IsOpen() const {
  std::lock_guard guard(shared_->lock);
  return shared_->open;
}

bool DesktopFileChooser::Open(const std::string& title, const std::vector<Filter>& filters) {
  const Kind kind = ChooserKind();
  if (kind == Kind::None) return false;
  std::lock_guard guard(shared_->lock);
  if (shared_->open) return false;
  // The worker clears `open` in its last locked step, so this joins a thread that needs the lock
  // no more and is about to end. Joining is required before a new thread can be assigned.
  if (shared_->worker.joinable()) shared_->worker.join();
  shared_->open = true;
  // Drops an earlier answer that was never polled.
  shared_->answer = {};
  // The title and filters are copied, since the caller's strings may be gone while the dialog is
  // up.
  shared_->worker = std::thread([shared = shared_, kind, title, filters] {
    // The dialog runs without the lock, so Poll and IsOpen do not wait for the player.
    Answer answer = kind == Kind::Portal ? AskPortal(title, filters) : AskZenity(title, filters);
    std::lock_guard inner(shared->lock);
    shared->answer = std::move(answer);
    shared->open = false;
  });
  return true;
}

// Leaves a fresh Pending answer behind, so each result is seen by one call only.
DesktopFileChooser::Answer DesktopFileChooser::Poll() {
  std::lock_guard guard(shared_->lock);
  if (shared_->open) return {};
  return std::exchange(shared_->answer, {});
}

}  // namespace platform
