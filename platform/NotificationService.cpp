/*
 * Keeps a schedule of notifications in a JSON file that several processes may change, and shows
 * entries once they fall due. Changes are wrapped in BeginBatch and EndBatch: the outermost begin
 * locks and rereads the file, the outermost end saves what changed, unlocks and then sets the wake
 * timer. Between batches the object answers from its copy in memory. AttachTo hooks the delivery
 * check into the frame loop, and DeliverDue shows, skips or drops what is due and removes it from
 * the schedule.
 */
#include "platform/NotificationService.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "platform/DesktopNotifier.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Holds the one shared service, made on first use by Instance and emptied by the reset below.
std::unique_ptr<NotificationService>& Slot() {
  static std::unique_ptr<NotificationService> service;
  return service;
}

// Every App reads the schedule afresh from its data folder, as a new process would.
const engine::AppReset rereadWithEveryApp{[] { Slot().reset(); }};

// Logging counts as showing, so this answers true on every path, and `error` may be filled even
// then.
bool ShowOnDesktopOrLog(const ScheduledNotification& n, std::string& error) {
  if (DesktopNotifier::Available()) {
    if (DesktopNotifier::Show(n.title, n.text, error)) return true;
    engine::Log::Warning("Notification: desktop notification failed (", engine::OutsideText(error), "); logging it instead");
  }
  engine::Log::Info("Notification: ", engine::OutsideText(n.title), " | ", engine::OutsideText(n.text));
  return true;
}

// Gives 19 characters for years of four digits, the width of FormatTable's first column.
std::string LocalTimeText(std::int64_t unix) {
  const auto seconds = static_cast<std::time_t>(unix);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The keys here and in the overload below must match those ReadSchedule looks up; a renamed key
// would be read back as its default or make the file unreadable.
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

// Field readers for the schedule file: a value of the wrong type makes the file unreadable
// (nullopt); a number outside its range is reported as such.
enum class Range { Inside, Outside };

// A missing key gives the fallback, a wrong type gives nullopt, and a number out of range gives
// the fallback and sets `range`. For limits 0 to 5, 9 yields the fallback and Outside, while "3"
// in quotes yields nullopt. `range` is never set back to Inside, so one flag can gather the result
// of several calls.
template <class T>
std::optional<T> Number(const Json& object, const char* key, T fallback, T lowest, T highest, Range& range) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer()) return std::nullopt;
  // The parser keeps a number that is not negative as unsigned, which may not fit int64.
  bool inside = false;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    // A negative lowest must not be cast: -1 would become the largest unsigned value and shut out
    // every number. Any unsigned value is above it anyway.
    inside = value <= static_cast<std::uint64_t>(highest) && (lowest <= 0 || value >= static_cast<std::uint64_t>(lowest));
  } else {
    const auto value = it->get<std::int64_t>();
    inside = value >= lowest && value <= highest;
  }
  if (!inside) {
    range = Range::Outside;
    return fallback;
  }
  // The limits were checked first, so the value fits T here.
  return static_cast<T>(it->get<std::int64_t>());
}

std::optional<std::string> Text(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::string();
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> Flag(const Json& object, const char* key, bool fallback = false) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// One below the largest int, so that adding 1 to an accepted id cannot overflow. AddNotification
// takes a counter at this value as used up.
constexpr int kLastId = std::numeric_limits<int>::max() - 1;
// Fire times from 1970 to the end of the year 9999 (UTC).
constexpr std::int64_t kLastFireTime = 253402300799;

}  // namespace

// Appends to the lists, so the caller empties them first, and must empty them again on false,
// since entries read before the bad one are already in. Unknown keys are ignored.
bool NotificationService::ReadSchedule(const Json& json) {
  const auto channels = json.find("channels");
  const auto notifications = json.find("notifications");
  if ((channels != json.end() && !channels->is_array()) || (notifications != json.end() && !notifications->is_array())) {
    return false;
  }
  Range range = Range::Inside;
  // The choice makes a temporary, either a copy of the array or an empty one, which the range loop
  // keeps alive to its end.
  for (const Json& c : channels != json.end() ? *channels : Json::array()) {
    // The id has to be there; the other fields may be missing and take their defaults.
    if (!c.is_object() || !c.contains("id")) return false;
    const auto id = Text(c, "id");
    const auto name = Text(c, "name");
    const auto description = Text(c, "description");
    // Numbers out of range in a channel only fall back to 0 and set the common flag; the channel
    // is kept.
    const auto importance = Number<int>(c, "importance", 0, 0, 5, range);
    const auto lights = Flag(c, "enableLights");
    const auto vibration = Flag(c, "enableVibration");
    const auto bypass = Flag(c, "canBypassDnd");
    const auto badge = Flag(c, "canShowBadge");
    const auto visibility = Number<int>(c, "lockScreenVisibility", 0, -1, 1, range);
    if (!id || !name || !description || !importance || !lights || !vibration || !bypass || !badge || !visibility) {
      return false;
    }
    channels_.push_back({*id, *name, *description, *importance, *lights, *vibration, *bypass, *badge, *visibility});
  }
  int dropped = 0;
  for (const Json& n : notifications != json.end() ? *notifications : Json::array()) {
    if (!n.is_object() || !n.contains("id") || !n.contains("fireTime")) return false;
    // A flag for each entry, so one bad id or time costs that notification alone and not the whole
    // file.
    Range own = Range::Inside;
    const auto id = Number<int>(n, "id", 0, 1, kLastId, own);
    const auto fireTime = Number<std::int64_t>(n, "fireTime", 0, 0, kLastFireTime, own);
    const auto channelId = Text(n, "channelId");
    const auto title = Text(n, "title");
    const auto body = Text(n, "text");
    const auto smallIcon = Text(n, "smallIcon");
    const auto largeIcon = Text(n, "largeIcon");
    if (!id || !fireTime || !channelId || !title || !body || !smallIcon || !largeIcon) return false;
    if (own == Range::Outside) {
      ++dropped;  // an id or a fire time no schedule of ours can hold
      continue;
    }
    scheduled_.push_back({*id, *channelId, *title, *body, *smallIcon, *largeIcon, *fireTime});
    // Keeps new ids above those in use even if the stored counter is too low: id 7 with a "nextId"
    // of 3 makes the next id 8.
    nextId_ = std::max(nextId_, std::min(*id + 1, kLastId));
  }
  const auto next = Number<int>(json, "nextId", 1, 1, kLastId, range);
  const auto enabled = Flag(json, "enabled", true);
  if (!next || !enabled) return false;
  // The counter only rises, so a reread cannot bring back an id already given out in this process.
  nextId_ = std::max(nextId_, *next);
  enabled_ = *enabled;
  if (range == Range::Outside || dropped > 0) {
    engine::Log::Warning("Notifications: ", file_.string(), " holds numbers out of range; ", dropped,
                         " notifications left out, other values set to their defaults");
  }
  return true;
}

NotificationService::NotificationService(std::filesystem::path file)
    : file_(std::move(file)), presenter_(ShowOnDesktopOrLog) {
  Read();
}

// The reset above destroys the service, so fetch it here each time and keep no reference across a
// new App.
NotificationService& NotificationService::Instance() {
  if (!Slot()) Slot() = std::make_unique<NotificationService>(DefaultFile());
  return *Slot();
}

std::filesystem::path NotificationService::DefaultFile() { return engine::Paths::Data() / "notifications.json"; }

std::int64_t NotificationService::NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Replaces the lists in memory with the file's. With no file the schedule is empty and nothing is
// logged, while `enabled_` and `nextId_` keep their values.
void NotificationService::Read() {
  channels_.clear();
  scheduled_.clear();
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return;
  const engine::FileText text = engine::ReadFileText(file_);
  bool good = text.ok();
  if (good) {
    // With exceptions off, broken text gives a discarded value, which is no object and so fails
    // the next check.
    const Json json = Json::parse(text.text, nullptr, false);
    good = json.is_object() && ReadSchedule(json);
  }
  if (good) return;
  // ReadSchedule may have stopped halfway; a part of a schedule is not used.
  channels_.clear();
  scheduled_.clear();
  // A name of its own each time: an earlier unreadable copy is never replaced.
  const engine::FileResult moved = engine::QuarantineFile(file_, "unreadable");
  engine::Log::Error("Notifications: ", file_.string(), " is unreadable",
                     text.ok() ? std::string() : engine::Concat(" (", text.error, ")"),
                     moved ? engine::Concat("; kept it as ", moved.path.string())
                           : engine::Concat("; could not keep it aside (", moved.error, ")"),
                     " and started with no schedule");
}

// Batches nest, and only the outermost one locks and reads. A reread in an inner batch would throw
// away changes the outer one has not saved yet.
void NotificationService::BeginBatch() {
  if (batchDepth_++ > 0) return;
  std::filesystem::path lockFile = file_;
  lockFile += ".lock";
  // Locks a neighbour such as notifications.json.lock, so that the schedule itself can be moved
  // aside while the lock is held.
  lock_.emplace(lockFile);
  if (!lock_->Held()) engine::Log::Warning("Notifications: could not lock ", lockFile.string(), "; going on without");
  Read();  // another process may have changed the schedule
}

// Each call pairs with one BeginBatch; a call without a batch does nothing.
void NotificationService::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  const bool changed = changed_;
  changed_ = false;
  // Saved before the lock goes, so the next process to get it reads these changes.
  if (changed) Write();
  lock_.reset();
  // The timer is set after unlocking, so a process it wakes does not have to wait for this one.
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

// No value when switched off or empty, which makes Rearm remove the timer. The time may lie in the
// past.
std::optional<std::int64_t> NotificationService::NextFireTime() const {
  if (!enabled_ || scheduled_.empty()) return std::nullopt;
  std::int64_t next = scheduled_.front().fireTime;
  for (const auto& n : scheduled_) next = std::min(next, n.fireTime);
  return next;
}

// Arms the new timer at once, as the schedule may already hold entries.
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
  // Compared after BeginBatch, since the reread may have brought in a switch made by another
  // process.
  if (enabled && !enabled_) {
    // What fell due while off is not shown late.
    const auto before = scheduled_.size();
    std::erase_if(scheduled_, [&](const auto& n) { return n.fireTime <= now; });
    if (before != scheduled_.size()) {
      engine::Log::Info("Notifications: switched on; forgot ", before - scheduled_.size(), " that fell due while off");
    }
  }
  // Entries are erased only when the switch flips, so this test covers saving them too.
  changed_ = changed_ || enabled != enabled_;
  enabled_ = enabled;
  EndBatch();
}

void NotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  BeginBatch();
  AddChannel(channel);
  EndBatch();
}

// A channel with a known id is replaced in place, so registering again makes no duplicate. Must
// run inside a batch, or the change is not saved with it.
void NotificationService::AddChannel(const NotificationChannel& channel) {
  const auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  changed_ = true;
}

// Returns the new id, or 0 when the notification was refused; ids in the file start at 1, so 0 is
// free for that.
int NotificationService::SendNotification(ScheduledNotification notification) {
  BeginBatch();
  const int id = AddNotification(std::move(notification));
  EndBatch();
  return id;
}

int NotificationService::AddNotification(ScheduledNotification notification) {
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const auto& c) { return c.id == notification.channelId; });
  // The channel has to be registered first, by this process or in the file.
  if (!known) {
    engine::Log::Error("Notifications: no channel \"", engine::OutsideText(notification.channelId), "\" for \"",
                       engine::OutsideText(notification.title), "\"");
    return 0;
  }
  if (nextId_ >= kLastId) {
    engine::Log::Error("Notifications: no notification ids left for \"", engine::OutsideText(notification.title), "\"");
    return 0;
  }
  // Replaces whatever id the caller had set.
  notification.id = nextId_++;
  scheduled_.push_back(std::move(notification));
  changed_ = true;
  // Read from the list because `notification` has been moved from.
  return scheduled_.back().id;
}

// Returns a sorted copy; entries with the same time keep the order they were added in. DeliverDue
// relies on the earliest coming first.
std::vector<ScheduledNotification> NotificationService::Scheduled() const {
  std::vector<ScheduledNotification> sorted = scheduled_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
  return sorted;
}

bool NotificationService::AnyDue(std::int64_t now) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const auto& n) { return n.fireTime <= now; });
}

// Returns how many were shown. The lock is held throughout, so a second process waits and then
// finds these entries gone instead of showing them twice.
int NotificationService::DeliverDue(std::int64_t now) {
  // The file is read afresh only when something looks due: the check runs once a second.
  if (!AnyDue(now)) return 0;
  BeginBatch();
  std::vector<ScheduledNotification> due;
  // Collected after the reread: what looked due above may have been delivered by another process
  // meanwhile.
  for (const ScheduledNotification& n : Scheduled()) {
    if (n.fireTime <= now) due.push_back(n);
  }
  int shown = 0;
  if (!enabled_) {
    // While off, due entries are still removed, without being shown.
    if (!due.empty()) engine::Log::Info("Notifications: off; forgot ", due.size(), " due unseen");
  } else {
    std::vector<ScheduledNotification> fresh;
    for (const ScheduledNotification& n : due) {
      // Exactly at the limit still counts as in time.
      if (now - n.fireTime > kLateLimit) {
        engine::Log::Info("Notifications: dropped \"", engine::OutsideText(n.title), "\", due at ", LocalTimeText(n.fireTime),
                          ", over a day late");
      } else {
        fresh.push_back(n);
      }
    }
    // The list runs from oldest to newest, so skipping at the front keeps the newest. With 5 fresh
    // ones and a limit of 3, the first 2 are skipped. The test before the subtraction keeps the
    // unsigned result from wrapping.
    const size_t skipped = fresh.size() > kCatchUpLimit ? fresh.size() - kCatchUpLimit : 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
      const ScheduledNotification& n = fresh[i];
      if (i < skipped) {
        engine::Log::Info("Notifications: skipped \"", engine::OutsideText(n.title), "\", due at ", LocalTimeText(n.fireTime),
                          "; newer ones are shown");
        continue;
      }
      std::string error;
      if (presenter_(n, error)) {
        ++shown;
      } else {
        engine::Log::Warning("Notifications: could not show \"", engine::OutsideText(n.title), "\": ", engine::OutsideText(error));
      }
    }
  }
  // Takes out everything due, whether shown, skipped, too late or failed, so nothing is tried a
  // second time. Matched by id because `due` holds copies.
  for (const ScheduledNotification& n : due) std::erase_if(scheduled_, [&](const auto& s) { return s.id == n.id; });
  changed_ = changed_ || !due.empty();
  EndBatch();
  return shown;
}

// Attaching to the same app again does nothing; attaching to another makes the earlier hook idle.
void NotificationService::AttachTo(engine::App& app) {
  if (attached_ == &app) return;
  attached_ = &app;
  // Another app's clock may read lower, so the old check time must not carry over.
  nextCheck_ = 0;
  std::weak_ptr<int> alive = alive_;
  app.AddHook(engine::FramePhase::BeginFrame, [this, alive, &app] {
    // The hook may outlive the service. `alive` is tested first because reading `attached_`
    // through a destroyed `this` would be invalid.
    if (alive.expired() || attached_ != &app) return;
    const double now = app.GetClock().UnscaledTime();
    if (now < nextCheck_) return;
    // Set before delivering, and counted from now, so a long pause leads to one check and not a
    // burst.
    nextCheck_ = now + 1;
    DeliverDue(NowUnix());
  });
}

// Lists the schedule even when notifications are off, with a line saying so on top.
std::string NotificationService::FormatTable() const {
  std::ostringstream out;
  if (!enabled_) out << "Notifications are off (netswish --notifications on switches them on).\n";
  const auto all = Scheduled();
  if (all.empty()) {
    out << "No notifications scheduled.\n";
    return out.str();
  }
  // The length of the heading "Title", the narrowest the column gets.
  size_t titleWidth = 5;
  for (const auto& n : all) titleWidth = std::max(titleWidth, n.title.size());
  // Text longer than the width is left whole; the min keeps the unsigned subtraction from
  // wrapping.
  auto pad = [](const std::string& text, size_t width) { return text + std::string(width - std::min(width, text.size()), ' '); };
  out << pad("Fire time", 19) << "  " << pad("Title", titleWidth) << "  Text\n";
  for (const auto& n : all) out << LocalTimeText(n.fireTime) << "  " << pad(n.title, titleWidth) << "  " << n.text << '\n';
  return out.str();
}

}  // namespace platform
