/*
 * Checks the path of a notification from the game's LocalNotification and GameData into
 * NotificationService, on to its schedule file, and out again when it falls due. DoIT registers
 * the channel and sends the whole batch, and a flag in the settings store stops a second batch
 * after a restart. Sending needs a registered channel, so tests that bypass DoIT register one
 * themselves. Tests of damaged files write the schedule first and then restart, because the
 * service reads it when the game starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <limits>

#include "game/LocalNotification.h"
#include "tests/unit/game/GameFixture.h"

namespace {

// The constructor opens the game once, so each test begins with a loaded record and a scheduler on
// which DoIT has not yet run.
class LocalNotificationTest : public GameFixture {
 protected:
  LocalNotificationTest() { Open(); }
  // The game's record and its notification scheduler, as the game scene makes them.
  void Open() {
    // Loaded first, because the song notifications are timed from the record's accCreatedTime.
    GameData::Load();
    notification = &app.World().CreateObject("LocalNotification").AddComponent<LocalNotification>();
  }
  // Returns a copy, so a list taken before a restart can still be compared after it.
  [[nodiscard]] static std::vector<platform::ScheduledNotification> Scheduled() {
    return platform::NotificationService::Instance().Scheduled();
  }
  // Owned by the app's world. Restart destroys that scene, so the pointer must not be used again
  // until Open has set it anew.
  LocalNotification* notification = nullptr;
};

TEST_F(LocalNotificationTest, BatchIsScheduledOncePerInstallation) {
  // Read before the batch is sent, so a clock tick in between can only lengthen the measured
  // delays. The tolerances below allow for it.
  const std::int64_t start = platform::NotificationService::NowUnix();
  notification->DoIT();
  const auto all = Scheduled();
  // One welcome message, seven time-locked songs and 69 reminders, 77 in all.
  ASSERT_EQ(all.size(), 1u + 7u + 69u);
  EXPECT_EQ(Store().GetInt("Noti"), 1);

  const auto& channels = platform::NotificationService::Instance().Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "channel_id");
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic notifications");
  EXPECT_EQ(channels[0].importance, 4);

  EXPECT_EQ(all[0].title, "You're AWESOME!!!");
  EXPECT_EQ(all[0].text, "Thank for downloading and playing Net Swish.");
  EXPECT_EQ(all[0].smallIcon, "icon_small");
  EXPECT_EQ(all[0].largeIcon, "icon_large");
  EXPECT_NEAR(static_cast<double>(all[0].fireTime - start), 1, 1);
  // The seven time-locked songs at 2, 4, 6, 8, 10, 12 and 24 hours after the record's creation.
  std::vector<std::int64_t> songHours;
  int reminders = 0;
  for (const auto& n : all) {
    if (n.title.find(']') != std::string::npos) {
      // Adding half an hour before the integer division rounds to the nearest hour: 7199 seconds
      // gives 8999 / 3600 = 2, where plain division would give 1.
      songHours.push_back((n.fireTime - start + 1800) / 3600);
      EXPECT_EQ(n.title.find("[Song_name]"), std::string::npos);
    }
    if (n.title == "Your dunk shot is SOOO impressive!!") ++reminders;
  }
  // The pinned clock equals the record's creation time, so no part of the wait has passed and each
  // delay is the song's full lock time. The comparison also fixes the order in the schedule.
  EXPECT_EQ(songHours, (std::vector<std::int64_t>{2, 4, 6, 8, 10, 12, 24}));
  EXPECT_EQ(reminders, 69);
  // The last of the 69 reminders lies 68 gaps of 39600 seconds (11 hours) after the 165600 second
  // mark (46 hours), about 33 days ahead.
  EXPECT_NEAR(static_cast<double>(all.back().fireTime - start), 165600 + 68 * 39600, 2);

  // Survives a restart, and a second opening schedules nothing.
  Restart();
  Open();
  EXPECT_EQ(Scheduled().size(), all.size());
  notification->DoIT();
  EXPECT_EQ(Scheduled().size(), all.size());
}

TEST_F(LocalNotificationTest, SongWhoseTimeHasPassedGetsATimeInThePast) {
  GameData::userData->accCreatedTime = kNow - 5 * 3600;  // created five hours ago
  GameData::ScheduleNotiSong();
  // Registered channel missing: nothing was scheduled, with an error line.
  EXPECT_TRUE(Scheduled().empty());
  // One error line for each of the seven songs: a missing channel rejects the notification without
  // stopping the loop.
  EXPECT_EQ(LogCount("no channel \"channel_id\""), 7);

  platform::NotificationService::Instance().RegisterNotificationChannel({.id = "channel_id"});
  const std::int64_t start = platform::NotificationService::NowUnix();
  GameData::ScheduleNotiSong();
  const auto all = Scheduled();
  ASSERT_EQ(all.size(), 7u);
  // The delay is the lock time less the age of the record: 7200 - 18000 = -10800 seconds. The
  // service accepts such a past time as it is.
  EXPECT_NEAR(static_cast<double>(all[0].fireTime - start), -3 * 3600, 2);  // the 2-hour song
  EXPECT_NE(all[0].title.find(GameData::TitleOf(4)), std::string::npos);
}

TEST_F(LocalNotificationTest, DueNotificationsAreShownOnceAndOnesOverADayLateDropped) {
  auto& service = platform::NotificationService::Instance();
  service.RegisterNotificationChannel({.id = "channel_id"});
  std::vector<std::string> shown;
  // Takes the place of the desktop. Returning true reports the notification as shown.
  service.SetPresenter([&](const platform::ScheduledNotification& n, std::string&) {
    shown.push_back(n.title);
    return true;
  });
  const std::int64_t now = 1'800'000'000;
  // One second past the 24 hour limit, so it is dropped, while the next one, late by exactly 24
  // hours, is still shown.
  service.SendNotification({.channelId = "channel_id", .title = "late", .fireTime = now - 24 * 3600 - 1});
  service.SendNotification({.channelId = "channel_id", .title = "due", .fireTime = now - 24 * 3600});
  service.SendNotification({.channelId = "channel_id", .title = "later", .fireTime = now + 10});
  // The result counts what was shown, not what was dropped. Both leave the schedule, so the second
  // call finds nothing due.
  EXPECT_EQ(service.DeliverDue(now), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"due"}));
  EXPECT_EQ(LogCount("dropped \"late\""), 1);
  EXPECT_EQ(service.DeliverDue(now), 0);
  ASSERT_EQ(service.Scheduled().size(), 1u);
  EXPECT_NE(service.FormatTable().find("later"), std::string::npos);

  // The schedule on disk agrees.
  EXPECT_EQ(platform::NotificationService(platform::NotificationService::DefaultFile()).Scheduled().size(), 1u);
}

TEST_F(LocalNotificationTest, WhileTheGameRunsDueOnesAreShownOrLogged) {
  // No session bus: the log stands in for the desktop.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied before unsetenv, since the pointer from getenv need not stay valid once the environment
  // changes.
  const std::string savedBus = bus ? bus : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  auto& service = platform::NotificationService::Instance();
  service.RegisterNotificationChannel({.id = "channel_id"});
  service.SendNotification({.channelId = "channel_id", .title = "Hi", .text = "there",
                            .fireTime = platform::NotificationService::NowUnix() - 1});
  // From here the app's own frames deliver what is due, with no call to DeliverDue in the test.
  service.AttachTo(app.App());
  app.RunSeconds(1.5);
  EXPECT_EQ(LogCount("Notification: Hi | there"), 1);
  EXPECT_TRUE(service.Scheduled().empty());

  service.SendNotification({.channelId = "channel_id", .title = "Later", .text = "on", .fireTime = 1'900'000'000});
  const std::string table = service.FormatTable();
  EXPECT_EQ(table.substr(0, table.find('\n')), "Fire time            Title  Text");
  // The title has as many letters as its heading, so the column gets no padding and just the two
  // separating spaces remain.
  EXPECT_NE(table.find("  Later  on\n"), std::string::npos);
  // The environment is shared by the whole process, so later tests need the old value back. If it
  // was unset before, it stays unset.
  if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
}

TEST_F(LocalNotificationTest, EveryUnreadableScheduleFileIsKeptAsideUnderItsOwnName) {
  const auto file = platform::NotificationService::DefaultFile();
  // The first text is cut off in the middle. The second is valid JSON, but its channel id is a
  // number where the service expects text.
  const std::string broken[] = {"{\"notifications\":[{\"title\":", R"({"channels":[{"id":7}]})"};
  for (const std::string& text : broken) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Restart reads it.
    std::ofstream(file) << text;
    Restart();  // the game reads it when it starts
    Open();
    EXPECT_TRUE(Scheduled().empty());
  }
  EXPECT_EQ(LogCount("is unreadable"), 2);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().starts_with("notifications.json.unreadable-")) {
      std::ifstream in(entry.path());
      kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  // A directory is listed in no fixed order. After sorting, the text that begins with "channels"
  // comes before the one with "notifications".
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{broken[1], broken[0]}));  // sorted
  notification->DoIT();  // and the game schedules its batch as usual
  EXPECT_EQ(Scheduled().size(), 77u);
}

TEST_F(LocalNotificationTest, ANotificationWithNumbersOutOfRangeIsLeftOut) {
  const auto file = platform::NotificationService::DefaultFile();
  // Of the three notifications, one has a time near the lowest 64-bit value and one has the id 0.
  // Those two are left out, while the channel's importance of 99 does not cost the first one its
  // place.
  std::ofstream(file) << R"({"nextId":2147483647,"channels":[{"id":"channel_id","importance":99}],"notifications":[)"
                      << R"({"id":1,"channelId":"channel_id","title":"kept","fireTime":1900000000},)"
                      << R"({"id":2,"channelId":"channel_id","title":"early","fireTime":-9223372036854775807},)"
                      << R"({"id":0,"channelId":"channel_id","title":"no id","fireTime":1900000000}]})";
  Restart();
  Open();
  ASSERT_EQ(Scheduled().size(), 1u);
  EXPECT_EQ(Scheduled()[0].title, "kept");
  EXPECT_EQ(LogCount("holds numbers out of range; 2 notifications left out"), 1);
  // At the largest possible time the remaining one is far more than a day late, so it is dropped
  // and the count is 0. The lateness still fits in 64 bits here, which it would not for the
  // negative time rejected at loading.
  EXPECT_EQ(platform::NotificationService::Instance().DeliverDue(std::numeric_limits<std::int64_t>::max()), 0);
}

}  // namespace
