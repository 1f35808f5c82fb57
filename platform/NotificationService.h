#pragma once
// Desktop stand-in for the phone's local-notification service. Channels and scheduled
// notifications are kept in a JSON file in the data folder, so a schedule survives
// restarts. Due notifications are shown through the presenter (desktop notifications when a
// session bus is there, else the log) and then forgotten: while the game runs (AttachTo),
// once a second; with the game closed, by the wake timer's run of the game
// (`--deliver-notifications`), which the service keeps armed at the next fire time.
//
// Delivery is honest about lateness: a notification due while nothing could show it is shown
// once, at the next chance, unless it is over a day late (dropped with a log line); of many
// due at once only the newest few are shown. Switched off, nothing is shown and the wake timer
// is removed; the schedule is kept, so switching on again brings back what is still ahead.
//
// The game and a delivery run may touch the file at once: every change locks
// `<file>.lock`, reads the file afresh, changes it and writes it back.
//
// Nothing here throws: an unreadable schedule file is moved aside (as
// `notifications.json.unreadable-YYYYMMDD-HHMMSS`, never over an earlier one) with an error
// line and the service starts empty; a failed write is logged and kept in memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <optional>
#include <vector>

#include "platform/FileLock.h"
#include "platform/WakeTimer.h"

namespace engine {
class App;
}

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 0;  // 4: high
  bool enableLights = false;
  bool enableVibration = false;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  int lockScreenVisibility = 0;
};

struct ScheduledNotification {
  int id = 0;  // given by the service
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::int64_t fireTime = 0;  // seconds since 1970-01-01 UTC; shown in local time
};

class NotificationService {
 public:
  // A presenter shows a notification; false (with a reason) when it could not.
  using Presenter = std::function<bool(const ScheduledNotification&, std::string& error)>;

  explicit NotificationService(std::filesystem::path file);

  // The game's service: notifications.json in the data folder, read on first use in each App.
  [[nodiscard]] static NotificationService& Instance();
  [[nodiscard]] static std::filesystem::path DefaultFile();

  // Adds or replaces the channel with this id.
  void RegisterNotificationChannel(const NotificationChannel& channel);
  // Schedules a notification on a registered channel; its id, or 0 when the channel is
  // unknown (logged).
  int SendNotification(ScheduledNotification notification);

  [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }
  // In order of fire time.
  [[nodiscard]] std::vector<ScheduledNotification> Scheduled() const;

  // Shows the notifications due at `now` (unix seconds) and forgets them; those due more
  // than `kLateLimit` seconds earlier are dropped with a log line, and of the others only the
  // newest `kCatchUpLimit` are shown (the older ones are logged as skipped). Switched off, due
  // notifications are forgotten unseen. Returns how many were shown.
  int DeliverDue(std::int64_t now);
  static constexpr std::int64_t kLateLimit = 24 * 3600;
  static constexpr size_t kCatchUpLimit = 3;

  // The player's switch; stored in the schedule file. Switching on forgets what fell due
  // while it was off.
  void SetEnabled(bool enabled, std::int64_t now = NowUnix());
  [[nodiscard]] bool Enabled() const { return enabled_; }
  // The earliest fire time still to come, if any is and the service is on.
  [[nodiscard]] std::optional<std::int64_t> NextFireTime() const;
  // Kept armed at NextFireTime() (removed when there is none) after every change.
  void SetWakeTimer(std::unique_ptr<WakeTimer> timer);
  [[nodiscard]] bool HasWakeTimer() const { return wakeTimer_ != nullptr; }

  // Default: a desktop notification when possible, else a log line.
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
  // Checks once a second of real time while `app` runs.
  void AttachTo(engine::App& app);

  // Between BeginBatch and EndBatch the schedule file is locked against other processes and
  // changes are written once, at EndBatch (scheduling a whole batch of notifications).
  void BeginBatch();
  void EndBatch();

  // The schedule as a table: fire time (local), title, text; headed by a line when off.
  [[nodiscard]] std::string FormatTable() const;

  [[nodiscard]] static std::int64_t NowUnix();

 private:
  void Read();
  // Fills the channels and the schedule from the file's JSON; false when it is not the
  // schedule's shape (a value of the wrong type). Numbers out of range are not fatal: a
  // notification with one is left out, other fields take their default, with a warning.
  bool ReadSchedule(const nlohmann::ordered_json& json);
  void Write();
  void Rearm();
  void AddChannel(const NotificationChannel& channel);
  int AddNotification(ScheduledNotification notification);
  [[nodiscard]] bool AnyDue(std::int64_t now) const;

  std::filesystem::path file_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  int nextId_ = 1;
  bool enabled_ = true;
  int batchDepth_ = 0;
  bool changed_ = false;
  std::optional<FileLock> lock_;  // held from the outermost BeginBatch to its EndBatch
  std::unique_ptr<WakeTimer> wakeTimer_;
  Presenter presenter_;
  engine::App* attached_ = nullptr;
  double nextCheck_ = 0;
  // The frame hook holds a weak copy, so it does nothing once this service is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
