/*
 * Turns the newest wake request into a pair of systemd user units. Arm and Remove only store the
 * request in pending_ under mutex_ and start the worker on first use; Work takes it out, releases
 * the lock and lets Apply write the files and call systemctl. changed_ announces both new and
 * finished requests, so Flush waits on the same condition variable as the worker.
 */
#include "platform/UserTimer.h"

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "platform/RunProgram.h"

namespace platform {
namespace {

bool ValidUnitName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// A missing or unreadable file reads as empty, which never equals the generated unit text, so
// Apply then writes it.
std::string Read(const std::filesystem::path& file) {
  const engine::FileText text = engine::ReadFileText(file);
  return text.ok() ? text.text : std::string();
}

}  // namespace

std::filesystem::path UserTimerSettings::DefaultUnitDir() {
  // A relative XDG_CONFIG_HOME is ignored, as if it were unset.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    return std::filesystem::path(config) / "systemd" / "user";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/") / ".config" / "systemd" / "user";
}

std::string UserTimerSettings::DefaultSystemctl() {
  const char* program = std::getenv("NETSWISH_SYSTEMCTL");
  return program && *program ? program : "systemctl";
}

UserTimer::UserTimer(UserTimerSettings settings) : settings_(std::move(settings)) {
  if (!ValidUnitName(settings_.unit)) {
    engine::Log::Error("User timer: '", settings_.unit, "' is not a unit name; the timer is off");
    // With available_ already false, ManagerAvailable never probes and Apply returns before it
    // builds a path from this name.
    available_ = false;
  }
}

UserTimer::~UserTimer() {
  // Flushing first lets the last request take effect. stopping_ is then set under the mutex, so
  // the worker cannot miss the wake-up between testing its condition and going to sleep.
  Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void UserTimer::Arm(std::int64_t fireUnix) {
  std::lock_guard lock(mutex_);
  pending_ = std::optional<std::int64_t>(fireUnix);
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  changed_.notify_all();
}

void UserTimer::Remove() {
  std::lock_guard lock(mutex_);
  // The outer optional says a request is waiting, the inner one holds its time. An empty inner
  // value therefore means "remove"; assigning nullopt here would cancel the waiting request
  // instead.
  pending_ = std::optional<std::int64_t>();
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  changed_.notify_all();
}

void UserTimer::Flush() {
  std::unique_lock lock(mutex_);
  // An empty pending_ is not enough: the worker clears it before Apply runs, and busy_ covers that
  // stretch.
  changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

void UserTimer::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_; });
    if (!pending_) return;  // stopping with nothing left to do
    // Taking the request and setting busy_ happen under one lock, so Flush cannot see an idle
    // moment in between. The lock is released for Apply so that Arm and Remove do not wait for
    // systemctl.
    const std::optional<std::int64_t> request = *pending_;
    pending_.reset();
    busy_ = true;
    lock.unlock();
    Apply(request);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

std::filesystem::path UserTimer::TimerFile() const { return settings_.unitDir / (settings_.unit + ".timer"); }
std::filesystem::path UserTimer::ServiceFile() const { return settings_.unitDir / (settings_.unit + ".service"); }

// For example, 50% becomes "50%%" with its quotes. An empty argument still yields a pair of
// quotes, so an empty result can only mean refusal.
std::string UserTimer::QuoteForUnit(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '%' || c == '$') quoted += c;  // systemd's specifiers and variables
    quoted += c;
  }
  return quoted + '"';
}

// Works in UTC, so the session's time zone has no effect: 86400 gives "1970-01-02 00:00:00 UTC".
std::string UserTimer::CalendarTime(std::int64_t unix) {
  const auto seconds = static_cast<std::time_t>(unix);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// Runs on the worker thread only, and the constructor's write comes before that thread exists, so
// available_ needs no lock. Either answer is kept for the life of the object.
bool UserTimer::ManagerAvailable() {
  if (!available_) {
    std::string error;
    available_ = RunProgram({settings_.systemctl, "--user", "--quiet", "show-environment"}, error) == 0;
    if (!*available_) {
      engine::Log::Info("User timer: no user service manager (", error.empty() ? "systemctl --user answered no" : error,
                        "); due notifications are shown when the game starts");
    }
  }
  return *available_;
}

bool UserTimer::Systemctl(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {settings_.systemctl, "--user"});
  std::string error;
  const int status = RunProgram(arguments, error);
  if (status == 0) return true;
  std::string command;
  // Starts at 1 to leave out the program's path, giving for instance "--user daemon-reload".
  for (size_t i = 1; i < arguments.size(); ++i) command += (i > 1 ? " " : "") + arguments[i];
  engine::Log::Warning("User timer: systemctl ", command, " failed (",
                       error.empty() ? engine::Concat("status ", status) : error, ")");
  return false;
}

void UserTimer::Apply(std::optional<std::int64_t> fireUnix) {
  if (!ManagerAvailable()) return;
  const std::string timerName = settings_.unit + ".timer";
  std::error_code ignored;
  if (!fireUnix) {
    // With neither unit file present there is nothing to undo, so systemctl is not called.
    // Otherwise the timer is stopped and disabled while its file still exists, and the reload
    // afterwards makes the manager drop the deleted units.
    if (!std::filesystem::exists(TimerFile(), ignored) && !std::filesystem::exists(ServiceFile(), ignored)) return;
    Systemctl({"disable", "--now", timerName});
    std::filesystem::remove(TimerFile(), ignored);
    std::filesystem::remove(ServiceFile(), ignored);
    Systemctl({"daemon-reload"});
    engine::Log::Info("User timer: removed ", timerName);
    return;
  }

  std::string exec;
  for (const std::string& argument : settings_.command) {
    const std::string quoted = QuoteForUnit(argument);
    if (quoted.empty()) {
      engine::Log::Error("User timer: the command has a control character; the timer is not armed");
      return;
    }
    exec += (exec.empty() ? "" : " ") + quoted;
  }
  std::ostringstream service;
  service << "[Unit]\nDescription=" << settings_.description << "\n\n[Service]\nType=oneshot\nExecStart=" << exec
          << "\n";
  std::ostringstream timer;
  timer << "[Unit]\nDescription=" << settings_.description << "\n\n[Timer]\nOnCalendar=" << CalendarTime(*fireUnix)
        << "\nPersistent=true\nAccuracySec=1s\n\n[Install]\nWantedBy=timers.target\n";
  // Asking again for the same time and command ends here, without rewriting files or restarting
  // the timer.
  if (Read(ServiceFile()) == service.str() && Read(TimerFile()) == timer.str()) return;  // armed as asked

  std::filesystem::create_directories(settings_.unitDir, ignored);
  // A run killed while it wrote a unit file left its temporary copy here; nothing else would
  // ever remove it from the player's configuration.
  for (const std::string& name : engine::SweepStaleTemporaries(settings_.unitDir)) {
    engine::Log::Info("User timer: removed ", name, ", left half-written by an ended run");
  }
  // The service goes first, so a failed write there leaves the timer file untouched. Either
  // failure returns before systemctl is told anything.
  for (const auto& [file, text] : {std::pair{ServiceFile(), service.str()}, std::pair{TimerFile(), timer.str()}}) {
    if (const engine::FileResult written = engine::WriteFileAtomic(file, text); !written) {
      engine::Log::Warning("User timer: could not write ", file.string(), ": ", written.error);
      return;
    }
  }
  // The order matters: the reload makes the manager read the new text, enable brings the timer
  // back in later sessions, and restart makes an already running timer take the new time. The
  // first failure stops the chain.
  if (Systemctl({"daemon-reload"}) && Systemctl({"enable", timerName}) && Systemctl({"restart", timerName})) {
    engine::Log::Info("User timer: ", timerName, " armed for ", CalendarTime(*fireUnix));
  }
}

}  // namespace platform
