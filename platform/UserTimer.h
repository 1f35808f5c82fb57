#pragma once
// A timer of the desktop session's user service manager (systemd's user instance) that runs
// one command at a given time, also with the game closed: a `.timer` unit with
// `Persistent=true` (a time missed while the machine slept fires once on wake) and the
// `.service` it starts, written to the user's unit folder and (re)started with
// `systemctl --user`. Nothing runs as another user or needs a privilege.
//
// Arm and Remove return at once; the unit files and systemctl calls are done by a worker
// thread, newest request first (older ones it has not reached are skipped). Flush waits for
// them; the destructor flushes. Without a user service manager (checked once, on the worker)
// requests do nothing.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/WakeTimer.h"

namespace platform {

struct UserTimerSettings {
  std::string unit;  // the units' name without suffix: letters, digits, '-' and '_'
  std::string description;
  std::vector<std::string> command;  // the program and its arguments, quoted in the unit
  std::filesystem::path unitDir = DefaultUnitDir();
  std::string systemctl = DefaultSystemctl();

  // $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
  [[nodiscard]] static std::filesystem::path DefaultUnitDir();
  // $NETSWISH_SYSTEMCTL (tests point it at a stand-in), else "systemctl" from PATH.
  [[nodiscard]] static std::string DefaultSystemctl();
};

class UserTimer final : public WakeTimer {
 public:
  explicit UserTimer(UserTimerSettings settings);
  ~UserTimer() override;
  UserTimer(const UserTimer&) = delete;
  UserTimer& operator=(const UserTimer&) = delete;

  void Arm(std::int64_t fireUnix) override;
  void Remove() override;
  void Flush();

  // The argument as systemd reads it back from ExecStart: double-quoted with C escapes, '%'
  // and '$' doubled. Empty when it cannot be written on one line (a control character).
  [[nodiscard]] static std::string QuoteForUnit(const std::string& argument);
  // "YYYY-MM-DD HH:MM:SS UTC", a calendar event that fires once.
  [[nodiscard]] static std::string CalendarTime(std::int64_t unix);

  [[nodiscard]] std::filesystem::path TimerFile() const;
  [[nodiscard]] std::filesystem::path ServiceFile() const;

 private:
  void Work();
  void Apply(std::optional<std::int64_t> fireUnix);
  [[nodiscard]] bool ManagerAvailable();
  bool Systemctl(std::vector<std::string> arguments);

  UserTimerSettings settings_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::optional<std::int64_t>> pending_;  // the newest request not yet applied
  bool busy_ = false;
  bool stopping_ = false;
  std::optional<bool> available_;
  std::thread worker_;
};

}  // namespace platform
