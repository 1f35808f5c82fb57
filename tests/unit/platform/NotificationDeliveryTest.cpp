// When the notification service shows what, and how it keeps its wake timer armed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/NotificationService.h"
#include "tests/support/TempDir.h"

namespace {

using platform::NotificationService;
using platform::ScheduledNotification;

// Runs the service on times the tests choose, so a day's delay needs no waiting. Notifications are
// scheduled through a Schedule, which collects the titles its presenter is given, and DeliverDue
// is then called for a given moment. What was shown, what is still pending and what the timer was
// last told are compared after it. Several tests open a second service on the same file, since the
// schedule and the on/off choice live there and not just in memory.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kHour = 3600;

// Remembers what it was last asked to wake for.
class RecordingTimer final : public platform::WakeTimer {
 public:
  // The outer optional is empty until the timer is first called; the inner one is the time to wake
  // at, or empty after a removal. The value lives with the test because the timer itself is handed
  // over to the service.
  explicit RecordingTimer(std::optional<std::optional<std::int64_t>>& last) : last_(last) {}
  void Arm(std::int64_t fireUnix) override { last_ = std::optional<std::int64_t>(fireUnix); }
  // An empty inner value is assigned, which still fills the outer one. Assigning nullopt directly
  // would clear the outer and look like no call at all.
  void Remove() override { last_ = std::optional<std::int64_t>(); }

 private:
  std::optional<std::optional<std::int64_t>>& last_;
};

struct Schedule {
  testing_support::TempDir dir;
  // Needs dir to be made before it and removed after it, which the order of the members gives.
  NotificationService service{dir / "notifications.json"};
  std::vector<std::string> shown;

  Schedule() {
    service.RegisterNotificationChannel({.id = "channel_id"});
    // The presenter keeps this object's address, so a Schedule must not be copied or moved.
    // Returning true reports the notification as shown.
    service.SetPresenter([this](const ScheduledNotification& n, std::string&) {
      shown.push_back(n.title);
      return true;
    });
  }
  void Add(const std::string& title, std::int64_t fireTime) {
    service.SendNotification({.channelId = "channel_id", .title = title, .fireTime = fireTime});
  }
  [[nodiscard]] std::vector<std::string> Pending() const {
    std::vector<std::string> titles;
    for (const auto& n : service.Scheduled()) titles.push_back(n.title);
    return titles;
  }
};

// The cases mark the edges: a fire time equal to now is due and one second later is not; exactly
// 24 hours late is shown and one second more is dropped. Of the five missed reminders the newest
// three are shown, oldest of them first, and r1 and r2 go without being shown.
TEST(NotificationDelivery, ShowsWhatIsDueOnceAndOnlyTheNewestFewOfAPileUp) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::int64_t>> schedule;
    std::vector<std::string> shown;
    std::vector<std::string> pending;
  } cases[] = {
      {"due now and ahead", {{"now", kNow}, {"ahead", kNow + 1}}, {"now"}, {"ahead"}},
      {"a day late is still shown", {{"day", kNow - 24 * kHour}}, {"day"}, {}},
      {"over a day late is dropped", {{"stale", kNow - 24 * kHour - 1}, {"fresh", kNow - 5}}, {"fresh"}, {}},
      {"a week of reminders missed",
       {{"r1", kNow - 20 * kHour}, {"r2", kNow - 9 * kHour}, {"r3", kNow - 5 * kHour}, {"r4", kNow - 2 * kHour},
        {"r5", kNow - 60}, {"next", kNow + 11 * kHour}},
       {"r3", "r4", "r5"},
       {"next"}},
  };
  for (const auto& c : cases) {
    Schedule s;
    for (const auto& [title, time] : c.schedule) s.Add(title, time);
    // The result counts what was shown, not what left the schedule: in the stale case two entries
    // go but the result is 1.
    EXPECT_EQ(s.service.DeliverDue(kNow), static_cast<int>(c.shown.size())) << c.what;
    EXPECT_EQ(s.shown, c.shown) << c.what;
    EXPECT_EQ(s.Pending(), c.pending) << c.what;
    EXPECT_EQ(s.service.DeliverDue(kNow), 0) << c.what << ": shown once";
  }
}

TEST(NotificationDelivery, SwitchedOffShowsNothingAndOnBringsBackWhatIsAhead) {
  Schedule s;
  s.Add("soon", kNow + kHour);
  s.Add("later", kNow + 30 * kHour);
  s.service.SetEnabled(false, kNow);
  // No next time is given while switched off, although the entries are still to be brought back.
  EXPECT_FALSE(s.service.NextFireTime().has_value());
  EXPECT_EQ(s.service.DeliverDue(kNow + 2 * kHour), 0);
  EXPECT_TRUE(s.shown.empty());

  // The choice is kept with the schedule.
  NotificationService reopened(s.dir / "notifications.json");
  EXPECT_FALSE(reopened.Enabled());
  EXPECT_NE(reopened.FormatTable().find("Notifications are off"), std::string::npos);

  s.service.SetEnabled(true, kNow + 2 * kHour);
  // "soon" came due an hour before the switching on. It is gone, although after a delivery while
  // on it would still have been within the day's grace.
  EXPECT_EQ(s.Pending(), (std::vector<std::string>{"later"}));
  EXPECT_EQ(s.service.NextFireTime(), kNow + 30 * kHour);
}

TEST(NotificationDelivery, TheWakeTimerFollowsTheNextFireTime) {
  Schedule s;
  std::optional<std::optional<std::int64_t>> armed;
  s.service.SetWakeTimer(std::make_unique<RecordingTimer>(armed));
  // Setting the timer must already call it, so that one left over from an earlier run is brought
  // in line with an empty schedule.
  ASSERT_TRUE(armed.has_value());
  EXPECT_EQ(*armed, std::nullopt) << "nothing scheduled: no timer";

  // Add and the plain SetEnabled(false) are given no time, so these fire times are set from the
  // real clock to lie ahead whichever way they are judged.
  const std::int64_t future = NotificationService::NowUnix() + 10 * kHour;
  s.Add("second", future + kHour);
  s.Add("first", future);
  // The later one was added first, so the timer must move forward when an earlier one arrives.
  EXPECT_EQ(*armed, future);
  EXPECT_EQ(s.service.DeliverDue(future), 1);
  EXPECT_EQ(*armed, future + kHour) << "re-armed after a delivery";
  s.service.SetEnabled(false);
  EXPECT_EQ(*armed, std::nullopt) << "switched off: removed";
  s.service.SetEnabled(true, future);
  // Switching on arms for what is left: "first" was delivered before the switch, so the time is
  // that of "second".
  EXPECT_EQ(*armed, future + kHour);
  EXPECT_EQ(s.service.DeliverDue(future + kHour), 1);
  EXPECT_EQ(*armed, std::nullopt) << "schedule empty: removed";
}

TEST(NotificationDelivery, TwoProcessesOnOneScheduleNeverShowANotificationTwice) {
  Schedule game;
  game.Add("due", kNow - 1);
  game.Add("ahead", kNow + kHour);
  // The timer's delivery run reads the same file while the game still has it in memory.
  NotificationService timerRun(game.dir / "notifications.json");
  std::vector<std::string> shownByTimer;
  timerRun.SetPresenter([&](const ScheduledNotification& n, std::string&) {
    shownByTimer.push_back(n.title);
    return true;
  });
  EXPECT_EQ(timerRun.DeliverDue(kNow), 1);
  // The game still has "due" in memory, so it can return 0 only by taking note of the other
  // service's delivery before showing anything.
  EXPECT_EQ(game.service.DeliverDue(kNow), 0);
  EXPECT_TRUE(game.shown.empty());
  EXPECT_EQ(shownByTimer, (std::vector<std::string>{"due"}));
  // The game's delivery must neither bring "due" back nor lose "ahead".
  EXPECT_EQ(game.Pending(), (std::vector<std::string>{"ahead"}));
}

}  // namespace
