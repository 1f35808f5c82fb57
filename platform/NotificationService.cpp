#include "platform/NotificationService.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "platform/DesktopNotifier.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<NotificationService>& Slot() {
  static std::unique_ptr<NotificationService> service;
  return service;
}

// Every App reads the schedule afresh from its data folder, as a new process would.
const engine::AppReset rereadWithEveryApp{[] { Slot().reset(); }};

bool ShowOnDesktopOrLog(const ScheduledNotification& n, std::string& error) {
  if (DesktopNotifier::Available()) {
    if (DesktopNotifier::Show(n.title, n.text, error)) return true;
    engine::Log::Warning("Notification: desktop notification failed (", error, "); logging it instead");
  }
  engine::Log::Info("Notification: ", n.title, " | ", n.text);
  return true;
}

std::string LocalTimeText(std::int64_t unix) {
  const auto seconds = static_cast<std::time_t>(unix);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

Json ToJson(const NotificationChannel& c) {
  return Json{{"id", c.id},
              {"name", c.name},
              {"description", c.description},
              {"importance", c.importance},
              {"enableLights", c.enableLights},
              {"enableVibration", c.enableVibration},
              {"canBypassDnd", c.canBypassDnd},
              {"canShowBadge", c.canShowBadge},
              {"lockScreenVisibility", c.lockScreenVisibility}};
}

Json ToJson(const ScheduledNotification& n) {
  return Json{{"id", n.id},
              {"channelId", n.channelId},
              {"title", n.title},
              {"text", n.text},
              {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon},
              {"fireTime", n.fireTime}};
}

}  // namespace

NotificationService::NotificationService(std::filesystem::path file)
    : file_(std::move(file)), presenter_(ShowOnDesktopOrLog) {
  Read();
}

NotificationService& NotificationService::Instance() {
  if (!Slot()) Slot() = std::make_unique<NotificationService>(DefaultFile());
  return *Slot();
}

std::filesystem::path NotificationService::DefaultFile() { return engine::Paths::Data() / "notifications.json"; }

std::int64_t NotificationService::NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void NotificationService::Read() {
  channels_.clear();
  scheduled_.clear();
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return;
  const engine::FileText text = engine::ReadFileText(file_);
  bool good = text.ok();
  if (good) {
    const Json json = Json::parse(text.text, nullptr, false);
    good = json.is_object();
    if (good) {
      try {
        for (const Json& c : json.value("channels", Json::array())) {
          channels_.push_back({c.at("id").get<std::string>(), c.value("name", ""), c.value("description", ""),
                               c.value("importance", 0), c.value("enableLights", false),
                               c.value("enableVibration", false), c.value("canBypassDnd", false),
                               c.value("canShowBadge", false), c.value("lockScreenVisibility", 0)});
        }
        for (const Json& n : json.value("notifications", Json::array())) {
          scheduled_.push_back({n.at("id").get<int>(), n.value("channelId", ""), n.value("title", ""),
                                n.value("text", ""), n.value("smallIcon", ""), n.value("largeIcon", ""),
                                n.at("fireTime").get<std::int64_t>()});
          nextId_ = std::max(nextId_, scheduled_.back().id + 1);
        }
        nextId_ = std::max(nextId_, json.value("nextId", 1));
        enabled_ = json.value("enabled", true);
      } catch (const nlohmann::json::exception&) {
        good = false;
      }
    }
  }
  if (good) return;
  channels_.clear();
  scheduled_.clear();
  std::filesystem::path aside = file_;
  aside += ".unreadable";
  std::error_code moved;
  std::filesystem::rename(file_, aside, moved);
  engine::Log::Error("Notifications: ", file_.string(), " is unreadable",
                     text.ok() ? std::string() : engine::Concat(" (", text.error, ")"), "; moved it to ",
                     aside.string(), " and started with no schedule");
}

void NotificationService::BeginBatch() {
  if (batchDepth_++ > 0) return;
  std::filesystem::path lockFile = file_;
  lockFile += ".lock";
  lock_.emplace(lockFile);
  if (!lock_->Held()) engine::Log::Warning("Notifications: could not lock ", lockFile.string(), "; going on without");
  Read();  // another process may have changed the schedule
}

void NotificationService::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  const bool changed = changed_;
  changed_ = false;
  if (changed) Write();
  lock_.reset();
  if (changed) Rearm();
}

void NotificationService::Write() {
  Json channels = Json::array();
  for (const auto& c : channels_) channels.push_back(ToJson(c));
  Json scheduled = Json::array();
  for (const auto& n : scheduled_) scheduled.push_back(ToJson(n));
  const Json json{{"nextId", nextId_}, {"enabled", enabled_}, {"channels", channels}, {"notifications", scheduled}};
  const engine::FileResult written = engine::WriteFileAtomic(file_, json.dump(1));
  if (!written) engine::Log::Error("Notifications: could not save the schedule: ", written.error);
}

std::optional<std::int64_t> NotificationService::NextFireTime() const {
  if (!enabled_ || scheduled_.empty()) return std::nullopt;
  std::int64_t next = scheduled_.front().fireTime;
  for (const auto& n : scheduled_) next = std::min(next, n.fireTime);
  return next;
}

void NotificationService::SetWakeTimer(std::unique_ptr<WakeTimer> timer) {
  wakeTimer_ = std::move(timer);
  Rearm();
}

void NotificationService::Rearm() {
  if (!wakeTimer_) return;
  if (const auto next = NextFireTime()) {
    // Never in the past: a timer armed for a time gone by may not fire at all.
    wakeTimer_->Arm(std::max(*next, NowUnix() + 1));
  } else {
    wakeTimer_->Remove();
  }
}

void NotificationService::SetEnabled(bool enabled, std::int64_t now) {
  BeginBatch();
  if (enabled && !enabled_) {
    // What fell due while off is not shown late.
    const auto before = scheduled_.size();
    std::erase_if(scheduled_, [&](const auto& n) { return n.fireTime <= now; });
    if (before != scheduled_.size()) {
      engine::Log::Info("Notifications: switched on; forgot ", before - scheduled_.size(), " that fell due while off");
    }
  }
  changed_ = changed_ || enabled != enabled_;
  enabled_ = enabled;
  EndBatch();
}

void NotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  BeginBatch();
  AddChannel(channel);
  EndBatch();
}

void NotificationService::AddChannel(const NotificationChannel& channel) {
  const auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  changed_ = true;
}

int NotificationService::SendNotification(ScheduledNotification notification) {
  BeginBatch();
  const int id = AddNotification(std::move(notification));
  EndBatch();
  return id;
}

int NotificationService::AddNotification(ScheduledNotification notification) {
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const auto& c) { return c.id == notification.channelId; });
  if (!known) {
    engine::Log::Error("Notifications: no channel \"", notification.channelId, "\" for \"", notification.title, "\"");
    return 0;
  }
  notification.id = nextId_++;
  scheduled_.push_back(std::move(notification));
  changed_ = true;
  return scheduled_.back().id;
}

std::vector<ScheduledNotification> NotificationService::Scheduled() const {
  std::vector<ScheduledNotification> sorted = scheduled_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
  return sorted;
}

bool NotificationService::AnyDue(std::int64_t now) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const auto& n) { return n.fireTime <= now; });
}

int NotificationService::DeliverDue(std::int64_t now) {
  // The file is read afresh only when something looks due: the check runs once a second.
  if (!AnyDue(now)) return 0;
  BeginBatch();
  std::vector<ScheduledNotification> due;
  for (const ScheduledNotification& n : Scheduled()) {
    if (n.fireTime <= now) due.push_back(n);
  }
  int shown = 0;
  if (!enabled_) {
    if (!due.empty()) engine::Log::Info("Notifications: off; forgot ", due.size(), " due unseen");
  } else {
    std::vector<ScheduledNotification> fresh;
    for (const ScheduledNotification& n : due) {
      if (now - n.fireTime > kLateLimit) {
        engine::Log::Info("Notifications: dropped \"", n.title, "\", due at ", LocalTimeText(n.fireTime),
                          ", over a day late");
      } else {
        fresh.push_back(n);
      }
    }
    const size_t skipped = fresh.size() > kCatchUpLimit ? fresh.size() - kCatchUpLimit : 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
      const ScheduledNotification& n = fresh[i];
      if (i < skipped) {
        engine::Log::Info("Notifications: skipped \"", n.title, "\", due at ", LocalTimeText(n.fireTime),
                          "; newer ones are shown");
        continue;
      }
      std::string error;
      if (presenter_(n, error)) {
        ++shown;
      } else {
        engine::Log::Warning("Notifications: could not show \"", n.title, "\": ", error);
      }
    }
  }
  for (const ScheduledNotification& n : due) std::erase_if(scheduled_, [&](const auto& s) { return s.id == n.id; });
  changed_ = changed_ || !due.empty();
  EndBatch();
  return shown;
}

void NotificationService::AttachTo(engine::App& app) {
  if (attached_ == &app) return;
  attached_ = &app;
  nextCheck_ = 0;
  std::weak_ptr<int> alive = alive_;
  app.AddHook(engine::FramePhase::BeginFrame, [this, alive, &app] {
    if (alive.expired() || attached_ != &app) return;
    const double now = app.GetClock().UnscaledTime();
    if (now < nextCheck_) return;
    nextCheck_ = now + 1;
    DeliverDue(NowUnix());
  });
}

std::string NotificationService::FormatTable() const {
  std::ostringstream out;
  if (!enabled_) out << "Notifications are off (netswish --notifications on switches them on).\n";
  const auto all = Scheduled();
  if (all.empty()) {
    out << "No notifications scheduled.\n";
    return out.str();
  }
  size_t titleWidth = 5;
  for (const auto& n : all) titleWidth = std::max(titleWidth, n.title.size());
  auto pad = [](const std::string& text, size_t width) { return text + std::string(width - std::min(width, text.size()), ' '); };
  out << pad("Fire time", 19) << "  " << pad("Title", titleWidth) << "  Text\n";
  for (const auto& n : all) out << LocalTimeText(n.fireTime) << "  " << pad(n.title, titleWidth) << "  " << n.text << '\n';
  return out.str();
}

}  // namespace platform
